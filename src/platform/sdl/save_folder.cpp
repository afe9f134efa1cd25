/*
 * Finds the per-user save folder and takes an exclusive lock on a file inside a folder, through
 * LockFileEx on Windows and flock elsewhere. lock() opens or creates the file, then asks for the
 * lock without waiting. Only success stores the handle, and the destructor closes it, which lets
 * the lock go.
 */
#include "platform/sdl/save_folder.h"

#include <SDL.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace rt {

namespace {

// SDL's paths are UTF-8 on every system.
std::filesystem::path lock_path(const std::string& dir) {
    // A path built from plain char would be read in the ANSI code page on Windows; char8_t marks
    // the bytes as UTF-8.
    const std::u8string utf8(reinterpret_cast<const char8_t*>(dir.data()), dir.size());
    return std::filesystem::path(utf8) / FolderLock::kFileName;
}

}  // namespace

std::string per_user_save_folder() {
    char* pref = SDL_GetPrefPath("Hollowfen", "Zorvane");
    if (!pref) return "";
    std::string dir = pref;
    SDL_free(pref);
    return dir;
}

#ifdef _WIN32

FolderLock::~FolderLock() {
    if (handle_) CloseHandle(static_cast<HANDLE>(handle_));
}

FolderLock::Result FolderLock::lock(const std::string& dir) {
    const std::filesystem::path path = lock_path(dir);
    // All sharing is allowed so that a second game can open the file as well and is told Busy by
    // the lock, instead of failing here.
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        error_ = "cannot open " + path.string() + " (error " + std::to_string(GetLastError()) + ")";
        return Result::Failed;
    }
    OVERLAPPED at{};
    if (!LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
        // Read before CloseHandle, which may overwrite the last error.
        const DWORD why = GetLastError();
        CloseHandle(h);
        if (why == ERROR_LOCK_VIOLATION || why == ERROR_IO_PENDING) return Result::Busy;
        error_ = "cannot lock " + path.string() + " (error " + std::to_string(why) + ")";
        return Result::Failed;
    }
    handle_ = h;
    return Result::Held;
}

#else

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

FolderLock::Result FolderLock::lock(const std::string& dir) {
    const std::filesystem::path path = lock_path(dir);
    // flock, not fcntl: it also holds against a second lock from this process.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error_ = "cannot open " + path.string() + ": " + std::strerror(errno);
        return Result::Failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // close() may change errno, so the reason is saved first.
        const int why = errno;
        ::close(fd);
        if (why == EWOULDBLOCK) return Result::Busy;
        error_ = "cannot lock " + path.string() + ": " + std::strerror(why);
        return Result::Failed;
    }
    fd_ = fd;
    return Result::Held;
}

#endif

}  // namespace rt
