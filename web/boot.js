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
//
// One tab writes at a time. The file goes to IndexedDB whole, so two tabs (or the installed app and a
// tab) that both saved would each put back their own older copy over the other's newer one. The tab
// holding the Web Lock below is the only writer; a tab opened while another holds it says so and
// waits, and "Play here" hands the lock over: the holder saves what it has, stops, and lets go, and
// only then does the new tab read the store. The store stays a plain file of keys, knowing nothing of
// which of them may only rise, and nothing is ever merged or lost.
let syncing = false, syncAgain = false;
// What the page knows of the game's frames (for the browser test and for anyone curious in DevTools).
const page = (window.boardingPage = {
  storeSyncs: 0, storeFailures: 0, storeReopens: 0, writer: false, noticeShown: 0,
  frames: 0, firstFrameAt: 0, frameWork: [], frameEnds: [], audioContexts,
});
const STORE = '/data';
const LOCK = 'boarding-progress';
const channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel('boarding') : null;
let releaseLock = null;
const synced = [];  // callbacks waiting for the store to be quiet

function syncStore() {
  if (!page.writer) return;
  if (syncing) { syncAgain = true; return; }
  syncing = true;
  pushStore(true);
}

// The database may have been closed or deleted under us (site data cleared, the browser reclaiming
// space): its cached connection is dropped and the whole store written again to a fresh one.
function forgetDatabase() {
  const db = Module.IDBFS.dbs[STORE];
  delete Module.IDBFS.dbs[STORE];
  if (db) try { db.close(); } catch (error) { /* closed already */ }
}

function pushStore(mayRetry) {
  const done = (error) => {
    if (error && mayRetry) {
      console.warn('store: IndexedDB refused a save (' + error + '); opening it again');
      page.storeReopens++;
      forgetDatabase();
      pushStore(false);
      return;
    }
    syncing = false;
    if (error) {
      page.storeFailures++;
      cannotSave('store: not saved to IndexedDB: ' + error);
    } else {
      page.storeSyncs++;
      askToPersist();
    }
    // Asked for while this tab was the writer, so it is still ours to write, handed over or not.
    if (syncAgain) { syncAgain = false; syncing = true; pushStore(true); return; }
    while (synced.length) synced.shift()();
  };
  try { Module.FS.syncfs(false, done); } catch (error) { done(error); }
}

function storeQuiet() {
  return new Promise((resolve) => {
    if (!syncing) resolve(); else synced.push(resolve);
  });
}

// The connection IDBFS opens is watched: another party deleting or upgrading the database is let
// through at once (a connection left open would block it forever), and the next save starts afresh.
function watchDatabase() {
  const getDB = Module.IDBFS.getDB;
  Module.IDBFS.getDB = (name, callback) => getDB(name, (error, db) => {
    if (db && !db.boardingWatched) {
      db.boardingWatched = true;
      const lost = () => {
        if (Module.IDBFS.dbs[name] !== db) return;
        forgetDatabase();
        page.storeReopens++;
        // Written again right away: what the game holds is the newest copy there is.
        setTimeout(syncStore, 0);
      };
      db.onversionchange = lost;
      db.onclose = lost;
    }
    callback(error, db);
  });
}

// Said once a page: progress that cannot be kept is not dropped silently.
let noticeGiven = false;
function cannotSave(why) {
  console.warn(why);
  if (noticeGiven) return;
  noticeGiven = true;
  page.noticeShown++;
  const notice = document.getElementById('notice');
  notice.textContent = 'This browser is not letting the game save: progress will be lost when the page closes.';
  notice.hidden = false;
  setTimeout(() => { notice.hidden = true; }, 9000);
}

// Asked once, after the first save: a browser short of space then leaves the progress alone.
let persistAsked = false;
function askToPersist() {
  if (persistAsked || !navigator.storage || !navigator.storage.persist) return;
  persistAsked = true;
  navigator.storage.persisted()
    .then((persisted) => persisted || navigator.storage.persist())
    .then((persisted) => { page.storagePersisted = persisted; })
    .catch(() => {});
}

function mountStore() {
  Module.FS.mkdir(STORE);
  Module.FS.mount(Module.IDBFS, {}, STORE);
  watchDatabase();
  Module.addRunDependency('store');
  const read = (error) => {
    if (error) cannotSave('store: IndexedDB could not be read (' + error + '); starting afresh');
    Module.removeRunDependency('store');
  };
  try { Module.FS.syncfs(true, read); } catch (error) { read(error); }
}

// ---------------------------------------------------------------- one writer

// Held for the page's life, or until handed over. Without Web Locks (an old browser) there is no
// telling other tabs apart, and the page plays as the only one.
function holdLock(options) {
  if (!navigator.locks) return Promise.resolve(true);
  return new Promise((resolve) => {
    navigator.locks.request(LOCK, options, (lock) => {
      if (!lock) { resolve(false); return undefined; }
      resolve(true);
      return new Promise((release) => { releaseLock = release; });
    }).catch(() => { resolve(false); lockLost(); });  // taken from us (steal) or aborted
  });
}

// Asks the holder to hand over, waits for it, and takes the lock after a while regardless: a holder
// that cannot answer (a frozen background tab) has saved at its every change and when it was hidden.
async function takeOver() {
  if (channel) channel.postMessage('hand-over');
  if (!(await holdLockWithin(3000))) await holdLock({ steal: true });
}

async function holdLockWithin(ms) {
  if (!navigator.locks) return true;
  const waited = new AbortController();
  const timer = setTimeout(() => waited.abort(), ms);
  const got = await holdLock({ signal: waited.signal });
  clearTimeout(timer);
  return got;
}

function showElsewhere(text) {
  status.hidden = false;
  status.textContent = '';
  status.classList.add('elsewhere');
  const line = document.createElement('p');
  line.textContent = text;
  const button = document.createElement('button');
  button.textContent = 'Play here';
  status.append(line, button);
  return new Promise((resolve) => button.addEventListener('click', resolve, { once: true }));
}

// This tab no longer writes: the game stops where it is (no frame, so no write, runs again) and the
// page says where it went; "Play here" takes it back.
let stopped = false;
function stopGame() {
  if (stopped) return;
  stopped = true;
  if (Module._boarding_visibility) Module._boarding_visibility(0);
  if (Module.pauseMainLoop) Module.pauseMainLoop();
  for (const context of audioContexts) context.suspend().catch(() => {});
}

let toldElsewhere = false;
async function stopHere() {
  stopGame();
  if (toldElsewhere) return;
  toldElsewhere = true;
  await showElsewhere('The game is now open in another tab or window.');
  sessionStorage.setItem('boarding-take-over', '1');
  location.reload();
}

function lockLost() {
  if (!page.writer) return;
  page.writer = false;
  stopHere();
}

// Asked to hand over: stop, let the last save finish, then let go, and only then is the other tab's
// read of the store sure to see it.
if (channel) {
  channel.onmessage = async (event) => {
    if (event.data !== 'hand-over' || !page.writer) return;
    stopGame();
    page.writer = false;
    await storeQuiet();
    if (releaseLock) releaseLock();
    stopHere();
  };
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
      status.hidden = true;
    }
    page.frameWork.push(end - start);
    page.frameEnds.push(end);
    if (page.frameWork.length > 600) { page.frameWork.shift(); page.frameEnds.shift(); }
  },
};

// Hidden (another tab, the home screen): the game's pause notice, audio suspended; shown: back again.
document.addEventListener('visibilitychange', () => {
  if (stopped) return;
  const visible = document.visibilityState === 'visible';
  if (Module._boarding_visibility) Module._boarding_visibility(visible ? 1 : 0);
  for (const context of audioContexts) {
    if (!visible) context.suspend().catch(() => {});
    else if (touched) context.resume().catch(() => {});
  }
  if (!visible) syncStore();
});
window.addEventListener('pagehide', () => syncStore());

// A cancelled touch (a system gesture, a call, palm rejection) reaches the game as a cancel, not a
// lift: heard here, on the way down to the canvas, and kept from SDL's own listener, which would
// report it as lifted (and try to cancel an event that cannot be, which the browser logs as an error).
window.addEventListener('touchcancel', (event) => {
  if (!Module._boarding_touch_cancel) return;
  for (const touch of event.changedTouches) Module._boarding_touch_cancel(touch.identifier);
  event.stopPropagation();
}, { capture: true, passive: true });

// The phone's back gesture: one history entry of our own, so going back stays on the page and is the
// game's back key; the entry is put back each time.
history.pushState({ boarding: true }, '');
window.addEventListener('popstate', () => {
  if (Module._boarding_back) Module._boarding_back();
  history.pushState({ boarding: true }, '');
});

if ('serviceWorker' in navigator && location.protocol !== 'file:')
  navigator.serviceWorker.register('sw.js').catch((error) => console.warn('no offline copy: ' + error));

// The game starts once this tab is the writer: asked for, or handed over from another tab.
const takingOver = sessionStorage.getItem('boarding-take-over') === '1';
sessionStorage.removeItem('boarding-take-over');
if (takingOver) await takeOver();
else if (!(await holdLockWithin(1500))) {
  // Not had within a moment: this is no reload (whose old page lets go as it unloads) but another tab.
  await showElsewhere('The game is already open in another tab or window.');
  status.classList.remove('elsewhere');
  status.textContent = 'Loading…';
  await takeOver();
}
page.writer = true;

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
