// Runs inside the game's script before main(). It gives the game its store folder on IndexedDB
// (the store and the kept interface art; read back before the first frame, written back after
// every commit and every write of the art), makes sure only one tab
// writes that store, and passes a scripted input from the page's address to the game.
//
// The page sets Module.onStoreNotice(text) to show a notice, Module.hcEnded for the end of a run.

(function () {
  var STORE = '/horncrash';
  var LOCK = 'horncrash-store';
  var owner = false;          // this tab writes the store back; another tab holding it makes this one a copy
  var syncing = false, again = false;

  function notice(text) {
    console.warn('horncrash: ' + text);
    if (Module.onStoreNotice) Module.onStoreNotice(text);
  }

  // Writes the store folder back to IndexedDB; commits that come while a write runs are folded
  // into one more write after it.
  function writeBack(done) {
    if (!owner) { if (done) done(); return; }
    if (syncing) { again = true; if (done) Module.hcAfterSync.push(done); return; }
    syncing = true;
    if (done) Module.hcAfterSync.push(done);
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.warn('horncrash: saving progress to the browser failed: ' + err);
      if (again) { again = false; writeBack(); return; }
      var waiting = Module.hcAfterSync.splice(0);
      waiting.forEach(function (f) { f(); });
    });
  }
  Module.hcAfterSync = [];
  Module.hcStoreCommitted = function () { writeBack(); };
  // For the page and its tests: resolves once everything committed so far is in IndexedDB.
  Module.hcFlushStore = function () { return new Promise(function (resolve) { writeBack(resolve); }); };
  Module.hcOwnsStore = function () { return owner; };

  // A tab that did not get the store waits for it; once the tab that held it is gone, a reload
  // here plays on with the saved progress.
  function waitForStore() {
    navigator.locks.request(LOCK, function () {
      notice('The other tab has closed. Reload this page to play on with your saved progress.');
      if (Module.onStoreFree) Module.onStoreFree();
    });
  }

  function claimStore(then) {
    if (!(navigator.locks && navigator.locks.request)) {
      // No Web Locks (an insecure address): nothing can tell tabs apart, so this one writes.
      owner = true;
      then();
      return;
    }
    navigator.locks.request(LOCK, { ifAvailable: true }, function (lock) {
      if (!lock) {
        owner = false;
        then();
        notice('Horn Crash is already open in another tab: this tab plays on a copy and its progress is not saved.');
        waitForStore();
        return undefined;
      }
      owner = true;
      then();
      return new Promise(function () {});  // held while this tab lives
    }).catch(function (e) {
      owner = true;
      console.warn('horncrash: cannot tell whether another tab plays (' + e + '); this one saves');
      then();
    });
  }

  // A scripted input (the game's own --input format) from the address, e.g. index.html?input=...
  var params = new URLSearchParams(typeof location !== 'undefined' ? location.search : '');
  var script = params.get('input');
  Module['arguments'] = Module['arguments'] || [];
  if (script !== null) Module['arguments'].push('--input', '/tmp/input.txt');
  // Preferences written before the first frame, as the desktop's --set-pref (index.html?set-pref=KEY=VALUE,
  // repeatable); the game checks each as it checks its own flags.
  params.getAll('set-pref').forEach(function (kv) { Module['arguments'].push('--set-pref', kv); });

  Module.preRun = Module.preRun || [];
  if (typeof Module.preRun === 'function') Module.preRun = [Module.preRun];
  Module.preRun.push(function () {
    if (script !== null) FS.writeFile('/tmp/input.txt', script);
    FS.mkdir(STORE);
    FS.mount(IDBFS, {}, STORE);
    addRunDependency('horncrash-store');
    claimStore(function () {
      FS.syncfs(true, function (err) {
        if (err) notice('Saved progress could not be read (' + err + '); this visit starts fresh and is not saved.'), owner = false;
        removeRunDependency('horncrash-store');
      });
    });
  });

  // A tab going away: one last write of what was committed (the game saves when it is hidden).
  if (typeof window !== 'undefined') window.addEventListener('pagehide', function () { writeBack(); });
})();
