// Runs inside the game's module before it starts: where its files are, and the persistent data
// folder kept in the browser's IndexedDB, read back before the game reads its settings.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  ENV.REFRACT_APP_DIR = '/data';
  ENV.REFRACT_DATA_DIR = '/persistent';
  FS.mkdir('/persistent');
  FS.mount(IDBFS, {}, '/persistent');
  addRunDependency('persistent');
  FS.syncfs(true, function (err) {
    if (err) console.warn('The saved data could not be read: ' + err);
    removeRunDependency('persistent');
  });
});

// Writes the persistent folder back to IndexedDB after each save; saves that come while one is
// on their way are written together once it is done. Module.persistentSaved counts the writes
// done, Module.persistentBusy() tells whether one is under way (a test waits for both).
Module.persistentSaved = 0;
Module.syncPersistent = (function () {
  var busy = false;
  var again = false;
  Module.persistentBusy = function () { return busy || again; };
  function run() {
    busy = true;
    FS.syncfs(false, function (err) {
      if (err) console.warn('The data could not be saved: ' + err);
      else Module.persistentSaved++;
      busy = false;
      if (again) {
        again = false;
        run();
      }
    });
  }
  return function () {
    if (busy) again = true;
    else run();
  };
})();
