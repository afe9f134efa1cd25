/*
 * Runs a modal text-entry dialog as an overlay on the renderer, next to small SDL calls for the
 * platform name, links and the cursor. show_text_dialog opens the dialog and returns its id;
 * dialog_event and dialog_pointer then edit or close it. Closing queues a reply under that id, and
 * the game hears of it when deliver_replies runs. Drawing and hit testing share the same boxes, so
 * moving one moves both the picture and the clickable area.
 */
#include "platform/sdl/sdl_services.h"

#include <cstdio>
#include <cstring>

#include "runtime/game.h"

namespace rt {

namespace {
// The dialog's layout on the 720 x 1600 canvas.
struct Box {
    double x1, y1, x2, y2;
    // The right and bottom edges lie outside: kOk holds x from 380 up to, but not including, 620.
    bool contains(double x, double y) const { return x >= x1 && x < x2 && y >= y1 && y < y2; }
};
constexpr Box kPanel{60, 580, 660, 1060};
constexpr Box kField{100, 790, 620, 870};
constexpr Box kCancel{100, 930, 340, 1010};
constexpr Box kOk{380, 930, 620, 1010};
// What the number means, under the caption.
constexpr const char* kExplanation[] = {"Game speed in time units per second,",
                                        "15 to 240; at 60 notes match the music.",
                                        "Enter accepts, Escape cancels."};
}  // namespace

SdlServices::SdlServices(ThreadedRenderer& renderer, const FontAsset* font)
    : renderer_(renderer), font_(font) {
    // The renderer keeps a lambda that points at this object, so it must outlive the object, and
    // the destructor takes the lambda out again.
    renderer_.set_overlay([this] {
        if (dialog_.open) draw_dialog();
    });
}

SdlServices::~SdlServices() { renderer_.set_overlay(nullptr); }

OsKind running_os() {
    const char* p = SDL_GetPlatform();
    if (std::strcmp(p, "Windows") == 0) return OsKind::Windows;
    if (std::strcmp(p, "Android") == 0) return OsKind::Android;
    // Any other platform name, macOS included, counts as Linux.
    return OsKind::Linux;
}

OsKind SdlServices::os() const { return running_os(); }

void SdlServices::open_url(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0)
        std::fprintf(stderr, "zorvane: cannot open %s: %s\n", url.c_str(), SDL_GetError());
}

int SdlServices::show_text_dialog(const std::string& caption, const std::string& default_text) {
    // One dialog at a time: a new one cancels the one still open.
    if (dialog_.open) close_dialog(false);
    // Ids count up from 1, so a late reply to a cancelled dialog cannot be taken for the new
    // one's. pressed falls back to 0, which forgets a press begun on the old dialog.
    dialog_ = {true, ++last_dialog_, caption, default_text};
    opened_at_ = SDL_GetTicks();
    // Brings up the on-screen keyboard where there is one.
    SDL_StartTextInput();
    return dialog_.id;
}

void SdlServices::close_dialog(bool ok) {
    // A cancel queues a reply too, with ok false and empty text, so the game learns that the id is
    // finished.
    replies_.push_back({dialog_.id, ok, ok ? dialog_.text : std::string()});
    dialog_.open = false;
    SDL_StopTextInput();
}

bool SdlServices::dialog_event(const SDL_Event& e) {
    if (!dialog_.open) return false;
    if (e.type == SDL_TEXTINPUT) {
        // Typed characters arrive here as UTF-8. The key-down event of the same key falls to the
        // default case below, so it is not added twice.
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
                // Continuation bytes look like 10xxxxxx, so popping goes on until the lead byte is
                // out. For é (C3 A9), A9 masks to 80 and the loop continues; C3 masks to C0 and
                // ends it.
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
    // Keys without a meaning here are still consumed, or the game would react to them behind the
    // dialog.
    return true;
}

int SdlServices::dialog_button_at(double x, double y) {
    if (kOk.contains(x, y)) return 1;
    if (kCancel.contains(x, y)) return 2;
    return 0;
}

// Taps work the buttons through the mouse events SDL makes from touches, so finger events need no
// hit test.
bool SdlServices::dialog_pointer(const SDL_Event& e, double cx, double cy) {
    if (!dialog_.open) return false;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // A press outside both buttons stores 0, so sliding onto OK and letting go there does
            // nothing.
            if (e.button.button == SDL_BUTTON_LEFT) dialog_.pressed = dialog_button_at(cx, cy);
            return true;
        case SDL_MOUSEBUTTONUP:
            // A button acts when the press both began and ended on it.
            if (e.button.button == SDL_BUTTON_LEFT && dialog_.pressed != 0 &&
                dialog_button_at(cx, cy) == dialog_.pressed)
                close_dialog(dialog_.pressed == 1);
            dialog_.pressed = 0;
            return false;
        case SDL_FINGERUP:
            return false;
        default:
            return true;  // motion and new touches stay with the dialog
    }
}

void SdlServices::screen_changed() {
    if (dialog_.open) close_dialog(false);
}

void SdlServices::deliver_replies(Game& game) {
    // The texts are moved out, so the queue is cleared straight after. Nothing called here may
    // close a dialog, because that would grow the vector under the loop.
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

// Called from the renderer's end_frame on the step thread, the thread that records the game's own
// drawing, so these calls land on top of the frame.
void SdlServices::draw_dialog() {
    auto rect = [&](const Box& b, Color c, double alpha, bool outline) {
        renderer_.draw_rect(b.x1, b.y1, b.x2, b.y2, c, alpha, outline);
    };
    renderer_.shader_reset();
    renderer_.draw_rect(0, 0, kCanvasWidth, kCanvasHeight, kBlack, 0.6, false);
    rect(kPanel, make_color(24, 24, 32), 0.95, false);
    rect(kPanel, kWhite, 1, true);
    rect(kField, kBlack, 1, false);
    rect(kField, make_color(160, 160, 170), 1, true);
    for (const Box& b : {kCancel, kOk}) {
        rect(b, make_color(48, 48, 64), 1, false);
        rect(b, make_color(160, 160, 170), 1, true);
    }
    if (!font_) return;
    auto centred = [&](const std::string& text, double x, double y, double scale) {
        renderer_.draw_text(*font_, text, x, y, scale, scale, 0, HAlign::Center, VAlign::Middle,
                            kWhite, 1);
    };
    centred(dialog_.caption, 360, 640, 0.8);
    double line_y = 700;
    for (const char* line : kExplanation) centred(line, 360, line_y, 0.45), line_y += 30;
    // The caret changes every 500 ms: 0 to 499 ms after opening gives 0 and shows it, 500 to 999
    // gives 1 and hides it. The unsigned difference stays right when the tick counter wraps.
    const bool caret = ((SDL_GetTicks() - opened_at_) / 500) % 2 == 0;
    renderer_.draw_text(*font_, dialog_.text + (caret ? "_" : " "), kField.x1 + 16,
                        (kField.y1 + kField.y2) / 2, 0.8, 0.8, 0, HAlign::Left, VAlign::Middle,
                        kWhite, 1);
    centred("Cancel", (kCancel.x1 + kCancel.x2) / 2, (kCancel.y1 + kCancel.y2) / 2, 0.7);
    centred("OK", (kOk.x1 + kOk.x2) / 2, (kOk.y1 + kOk.y2) / 2, 0.7);
}

}  // namespace rt
