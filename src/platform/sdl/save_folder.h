#pragma once
// The save folder: where it is, and a lock that keeps a second game off it.
#include <string>

namespace rt {

// The per-user folder SDL gives (made if need be), or "" when there is none.
std::string per_user_save_folder();

// An exclusive lock on a folder, held while this object lives. The system
// drops it when the process ends, however it ends.
class FolderLock {
public:
    enum class Result {
        Held,    // ours until destroyed
        Busy,    // another process holds it
        Failed,  // no lock could be made (a read-only folder, say)
    };
    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    Result lock(const std::string& dir);
    const std::string& error() const { return error_; }

    // The file that carries the lock; it is left in place when released.
    static constexpr const char* kFileName = "zorvane.lock";

private:
#ifdef _WIN32
    void* handle_ = nullptr;
#else
    int fd_ = -1;
#endif
    std::string error_;
};

}  // namespace rt
