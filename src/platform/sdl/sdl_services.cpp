#include "platform/sdl/sdl_services.h"

#include <cstdio>
#include <cstring>

#include "runtime/game.h"

namespace rt {

SdlServices::SdlServices(ThreadedRenderer& renderer, const FontAsset* font)
    : renderer_(renderer), font_(font) {
    renderer_.set_overlay([this] {
        if (dialog_.open) draw_dialog();
    });
}

SdlServices::~SdlServices() { renderer_.set_overlay(nullptr); }

OsKind SdlServices::os() const {
    const char* p = SDL_GetPlatform();
    if (std::strcmp(p, "Windows") == 0) return OsKind::Windows;
    if (std::strcmp(p, "Android") == 0) return OsKind::Android;
    return OsKind::Linux;
}

void SdlServices::open_url(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0)
        std::fprintf(stderr, "zorvane: cannot open %s: %s\n", url.c_str(), SDL_GetError());
}

int SdlServices::show_text_dialog(const std::string& caption, const std::string& default_text) {
    // One dialog at a time: a new one cancels the one still open.
    if (dialog_.open) close_dialog(false);
    dialog_ = {true, ++last_dialog_, caption, default_text};
    opened_at_ = SDL_GetTicks();
    // Brings up the on-screen keyboard where there is one.
    SDL_StartTextInput();
    return dialog_.id;
}

void SdlServices::close_dialog(bool ok) {
    replies_.push_back({dialog_.id, ok, ok ? dialog_.text : std::string()});
    dialog_.open = false;
    SDL_StopTextInput();
}

bool SdlServices::dialog_event(const SDL_Event& e) {
    if (!dialog_.open) return false;
    if (e.type == SDL_TEXTINPUT) {
        dialog_.text += e.text.text;
        return true;
    }
    if (e.type != SDL_KEYDOWN) return e.type == SDL_KEYUP || e.type == SDL_TEXTEDITING;
    switch (e.key.keysym.sym) {
        case SDLK_BACKSPACE:
            // Drop one whole UTF-8 character.
            while (!dialog_.text.empty()) {
                const auto last = static_cast<unsigned char>(dialog_.text.back());
                dialog_.text.pop_back();
                if ((last & 0xC0) != 0x80) break;
            }
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            close_dialog(true);
            break;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            close_dialog(false);
            break;
        default:
            break;
    }
    return true;
}

void SdlServices::deliver_replies(Game& game) {
    for (Reply& r : replies_) game.post_dialog_reply(r.id, r.ok, std::move(r.text));
    replies_.clear();
}

void SdlServices::ad_init(const std::string& unit_id, const std::string& app_id) {
    // Desktop builds show no adverts; the calls are only counted.
    (void)unit_id, (void)app_id;
    ++ad_inits_;
}

void SdlServices::set_default_cursor() {
    SDL_SetCursor(SDL_GetDefaultCursor());
    SDL_ShowCursor(SDL_ENABLE);
}

void SdlServices::draw_dialog() {
    renderer_.shader_reset();
    renderer_.draw_rect(0, 0, kCanvasWidth, kCanvasHeight, kBlack, 0.6, false);
    renderer_.draw_rect(60, 620, 660, 980, make_color(24, 24, 32), 0.95, false);
    renderer_.draw_rect(60, 620, 660, 980, kWhite, 1, true);
    renderer_.draw_rect(100, 820, 620, 900, kBlack, 1, false);
    renderer_.draw_rect(100, 820, 620, 900, make_color(160, 160, 170), 1, true);
    if (!font_) return;
    renderer_.draw_text(*font_, dialog_.caption, 360, 720, 0.8, 0.8, 0, HAlign::Center,
                        VAlign::Middle, kWhite, 1);
    const bool caret = ((SDL_GetTicks() - opened_at_) / 500) % 2 == 0;
    renderer_.draw_text(*font_, dialog_.text + (caret ? "_" : " "), 116, 860, 0.8, 0.8, 0,
                        HAlign::Left, VAlign::Middle, kWhite, 1);
}

}  // namespace rt
