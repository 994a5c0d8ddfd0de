#ifdef __EMSCRIPTEN__

#include "platform/window/WebPage_web.h"

#include <SDL.h>
#include <emscripten.h>

#include <utility>

#include "platform/window/EventTranslator.h"

namespace platform::web {
namespace {

std::function<void()> frames;
bool storeChanged = false;

void OneFrame() {
    const double start = emscripten_get_now();
    frames();
    // The page keeps the frame's work time, and notes the first frame drawn.
    EM_ASM({ Module.onFrame($0, $1); }, start, emscripten_get_now());
}

void PushKey(Uint32 type, SDL_Keycode key, SDL_Scancode code) {
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = code;
    SDL_PushEvent(&event);
}

void PushApp(Uint32 first, Uint32 second) {
    SDL_Event event{};
    event.type = first;
    SDL_PushEvent(&event);
    event.type = second;
    SDL_PushEvent(&event);
}

}  // namespace

void RunFrames(std::function<void()> frame) {
    frames = std::move(frame);
    emscripten_set_main_loop(OneFrame, 0, 1);
    __builtin_unreachable();
}

void StoreChanged() { storeChanged = true; }

void EndOfFrame() {
    if (!storeChanged) return;
    storeChanged = false;
    // The page's syncStore (web/index.html) queues a second sync while one is under way.
    EM_ASM({ Module.syncStore(); });
}

}  // namespace platform::web

// Called by the page.
extern "C" {

/// The phone's back gesture (or the browser's back button): the back key, pressed and let go.
EMSCRIPTEN_KEEPALIVE void boarding_back() {
    platform::web::PushKey(SDL_KEYDOWN, SDLK_AC_BACK, SDL_SCANCODE_AC_BACK);
    platform::web::PushKey(SDL_KEYUP, SDLK_AC_BACK, SDL_SCANCODE_AC_BACK);
}

/// A touch was cancelled (a system gesture, a call, palm rejection). Called by the page ahead of SDL,
/// which reports the same touch as lifted right after: the game hears the cancel first and then drops
/// the lift of a finger it no longer knows.
EMSCRIPTEN_KEEPALIVE void boarding_touch_cancel(int identifier) {
    SDL_Event event{};
    event.type = platform::EventTranslator::FingerCanceledEvent();
    event.tfinger.touchId = 1;  // SDL's one touch device in a browser
    event.tfinger.fingerId = identifier;
    SDL_PushEvent(&event);
}

/// The page was hidden (another tab, the phone's home screen) or shown again: the game goes to the
/// background and comes back, as a phone app would (the pause notice, the audio device paused).
EMSCRIPTEN_KEEPALIVE void boarding_visibility(int visible) {
    if (visible)
        platform::web::PushApp(SDL_APP_WILLENTERFOREGROUND, SDL_APP_DIDENTERFOREGROUND);
    else
        platform::web::PushApp(SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERBACKGROUND);
}
}

#endif
