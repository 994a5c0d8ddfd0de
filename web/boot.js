// Starts the game in the page: the navigation module first (the game's navigation calls into it),
// then the game's own module, with the store on IndexedDB and the phone's conventions around it.
import { init, Raw } from './recast/core.mjs';
import { makeNavigation } from './nav.js';

const canvas = document.getElementById('canvas');
const status = document.getElementById('status');

// Browsers start audio only after a touch: every audio context the game makes is remembered, resumed
// at the first touch (or key), suspended while the page is hidden.
const audioContexts = [];
const NativeAudioContext = window.AudioContext || window.webkitAudioContext;
if (NativeAudioContext) {
  window.AudioContext = class extends NativeAudioContext {
    constructor(...args) {
      super(...args);
      audioContexts.push(this);
    }
  };
}
let touched = false;
function unlockAudio() {
  touched = true;
  for (const context of audioContexts) if (context.state !== 'running') context.resume().catch(() => {});
}
for (const type of ['pointerdown', 'touchend', 'keydown'])
  window.addEventListener(type, unlockAudio, { capture: true, passive: true });

// The store: the game keeps its SQLite file under /data, which lives in IndexedDB. A write is synced
// at the end of the frame it happened in; a sync asked for while one runs follows right after it.
let syncing = false, syncAgain = false;
// What the page knows of the game's frames (for the browser test and for anyone curious in DevTools).
const page = (window.boardingPage = { storeSyncs: 0, frames: 0, firstFrameAt: 0, frameWork: [], frameEnds: [], audioContexts });
function syncStore() {
  if (syncing) { syncAgain = true; return; }
  syncing = true;
  Module.FS.syncfs(false, (error) => {
    syncing = false;
    if (error) console.error('store: not saved to IndexedDB: ' + error);
    else page.storeSyncs++;
    if (syncAgain) { syncAgain = false; syncStore(); }
  });
}

function mountStore() {
  Module.FS.mkdir('/data');
  Module.FS.mount(Module.IDBFS, {}, '/data');
  Module.addRunDependency('store');
  Module.FS.syncfs(true, (error) => {
    if (error) console.warn('store: IndexedDB could not be read (' + error + '); starting afresh');
    Module.removeRunDependency('store');
  });
}

window.Module = {
  canvas,
  arguments: ['--data-dir', '/data'],
  preRun: [mountStore],
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
  syncStore,
  // Called by the game at the end of every frame with the frame's start and end (ms).
  onFrame(start, end) {
    if (page.frames++ === 0) {
      page.firstFrameAt = end;
      status.remove();
    }
    page.frameWork.push(end - start);
    page.frameEnds.push(end);
    if (page.frameWork.length > 600) { page.frameWork.shift(); page.frameEnds.shift(); }
  },
};

// Hidden (another tab, the home screen): the game's pause notice, audio suspended; shown: back again.
document.addEventListener('visibilitychange', () => {
  const visible = document.visibilityState === 'visible';
  if (Module._boarding_visibility) Module._boarding_visibility(visible ? 1 : 0);
  for (const context of audioContexts) {
    if (!visible) context.suspend().catch(() => {});
    else if (touched) context.resume().catch(() => {});
  }
  if (!visible) syncStore();
});
window.addEventListener('pagehide', () => syncStore());

// The phone's back gesture: one history entry of our own, so going back stays on the page and is the
// game's back key; the entry is put back each time.
history.pushState({ boarding: true }, '');
window.addEventListener('popstate', () => {
  if (Module._boarding_back) Module._boarding_back();
  history.pushState({ boarding: true }, '');
});

if ('serviceWorker' in navigator && location.protocol !== 'file:')
  navigator.serviceWorker.register('sw.js').catch((error) => console.warn('no offline copy: ' + error));

try {
  await init(async () => (await import('./recast/recast-navigation.wasm.js')).default());
  globalThis.boardingNavigation = makeNavigation(Raw);
} catch (error) {
  status.textContent = 'This browser cannot run the game.';
  throw error;
}
const script = document.createElement('script');
script.src = 'boarding.js';
document.body.appendChild(script);
