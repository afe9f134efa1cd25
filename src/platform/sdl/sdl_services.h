#pragma once
// Operating-system services on SDL. The text-entry dialog is an overlay drawn
// over the game's frame; while it is open it has the keyboard and the pointer
// to itself, and a change of screen cancels it.
#include <SDL.h>

#include <string>
#include <vector>

#include "platform/sdl/threaded_renderer.h"
#include "runtime/services.h"

namespace rt {

class Game;

// The kind of system the game runs on, as SDL names it.
OsKind running_os();

class SdlServices final : public Services {
public:
    // font: the face the dialog writes in; no dialog text is drawn without one.
    SdlServices(ThreadedRenderer& renderer, const FontAsset* font);
    ~SdlServices() override;
    SdlServices(const SdlServices&) = delete;
    SdlServices& operator=(const SdlServices&) = delete;

    OsKind os() const override;
    bool os_paused() const override { return os_paused_; }
    void open_url(const std::string& url) override;
    int show_text_dialog(const std::string& caption, const std::string& default_text) override;
    void ad_init(const std::string& unit_id, const std::string& app_id) override;
    void ad_load() override { ++ad_loads_; }
    void ad_show() override { ++ad_shows_; }
    void set_default_cursor() override;
    void screen_changed() override;

    void set_os_paused(bool paused) { os_paused_ = paused; }
    bool dialog_open() const { return dialog_.open; }
    // A keyboard or text event for the open dialog; false when it is not one.
    bool dialog_event(const SDL_Event& e);
    // A pointer or touch event at canvas (cx, cy), for the open dialog: true
    // when the game must not see it. Releases still reach the game, so that a
    // button it saw go down comes up there.
    bool dialog_pointer(const SDL_Event& e, double cx, double cy);
    // Hands finished dialogs to the game.
    void deliver_replies(Game& game);

    int ad_inits() const { return ad_inits_; }
    int ad_loads() const { return ad_loads_; }
    int ad_shows() const { return ad_shows_; }

private:
    struct Dialog {
        bool open = false;
        int id = 0;
        std::string caption, text;
        int pressed = 0;  // the button a press began on: 1 OK, 2 Cancel
    };
    struct Reply {
        int id;
        bool ok;
        std::string text;
    };
    void close_dialog(bool ok);
    void draw_dialog();
    // Which of the dialog's buttons holds canvas (x, y): 1 OK, 2 Cancel, 0 none.
    static int dialog_button_at(double x, double y);

    ThreadedRenderer& renderer_;
    const FontAsset* font_;
    bool os_paused_ = false;
    Dialog dialog_;
    int last_dialog_ = 0;
    std::vector<Reply> replies_;
    int ad_inits_ = 0, ad_loads_ = 0, ad_shows_ = 0;
    std::uint32_t opened_at_ = 0;
};

}  // namespace rt
