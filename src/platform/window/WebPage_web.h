#pragma once
// The browser build's side of the page (web/index.html): the frame loop driven by the browser's
// animation frames, the store's files synced to IndexedDB after a write, and the page's own events
// (hidden or shown, the phone's back gesture, a cancelled touch) handed to the game as SDL events.
#ifdef __EMSCRIPTEN__

#include <functional>

namespace platform::web {

/// Runs `frame` once per animation frame from now on; never returns.
[[noreturn]] void RunFrames(std::function<void()> frame);
/// The end of a frame: when the store changed during it, its files start syncing to IndexedDB.
void EndOfFrame();
/// The store wrote a value.
void StoreChanged();

}  // namespace platform::web

#endif
