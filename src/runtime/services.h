#pragma once
// Operating-system services the game uses besides drawing, sound and input.
#include <string>

#include "runtime/types.h"

namespace rt {

class Services {
public:
    virtual ~Services() = default;
    virtual OsKind os() const = 0;
    // True while the operating system holds the game in the background.
    virtual bool os_paused() const = 0;
    virtual void open_url(const std::string& url) = 0;
    // Opens an asynchronous text-entry dialog and returns its identifier; the
    // reply arrives later through Game::post_dialog_reply.
    virtual int show_text_dialog(const std::string& caption, const std::string& default_text) = 0;
    virtual void ad_init(const std::string& unit_id, const std::string& app_id) = 0;
    virtual void ad_load() = 0;
    virtual void ad_show() = 0;
    // The system's default pointer, no cursor image of the game's own.
    virtual void set_default_cursor() = 0;
    // A screen was entered (or restarted): a dialog left open belongs to the
    // screen that asked for it.
    virtual void screen_changed() {}
};

}  // namespace rt
