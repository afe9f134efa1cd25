/*
 * Answers the game's service requests without reaching outside the process. Requests end up in
 * public lists and counters for the caller to read, while the setters decide what os() and
 * os_paused() report from then on.
 */
#pragma once
// Services that record what the game asks of them; tests and the simulator
// script the operating system's side.
#include <string>
#include <vector>

#include "runtime/services.h"

namespace rt {

class HeadlessServices final : public Services {
public:
    OsKind os() const override { return os_; }
    bool os_paused() const override { return os_paused_; }
    void open_url(const std::string& url) override { links.push_back(url); }
    int show_text_dialog(const std::string& caption, const std::string& default_text) override {
        // Ids start at 1 and come from their own counter, so clearing the list does not make them
        // repeat. The record carries the same id the game receives.
        dialogs.push_back({++last_dialog_, caption, default_text});
        return last_dialog_;
    }
    void ad_init(const std::string& unit, const std::string& app) override {
        // Only the latest unit and app are kept; the counter shows repeated calls.
        ++ad_inits, ad_unit = unit, ad_app = app;
    }
    void ad_load() override { ++ad_loads; }
    void ad_show() override { ++ad_shows; }
    void set_default_cursor() override { ++cursor_sets; }

    void set_os(OsKind k) { os_ = k; }
    void set_os_paused(bool p) { os_paused_ = p; }

    struct Dialog {
        int id;
        std::string caption, default_text;
    };
    std::vector<std::string> links;
    std::vector<Dialog> dialogs;
    int ad_inits = 0, ad_loads = 0, ad_shows = 0, cursor_sets = 0;
    std::string ad_unit, ad_app;

private:
    OsKind os_ = OsKind::Linux;
    bool os_paused_ = false;
    int last_dialog_ = 0;
};

}  // namespace rt
