// Runs before the game: its arguments, its lasting storage and the phone's page behaviour.
(function () {
  if (typeof window === 'undefined') return;  // a worker loads this script too
  var query = new URLSearchParams(window.location.search);

  // The assets come in the data package; progress lives in IndexedDB, mounted at /data.
  var args = ['--assets', '/assets', '--data-dir', '/data'];
  var extra = query.get('args');
  if (extra) args = args.concat(extra.split(/\s+/).filter(Boolean));
  Module.arguments = args;

  // A phone's pixel ratio of 3 triples the pixels to fill in both directions; above the cap the
  // frame rate suffers more than the picture gains. ?dpr=N sets the cap (for measuring).
  var realRatio = window.devicePixelRatio || 1;
  var cap = parseFloat(query.get('dpr') || '2');
  if (!(cap > 0)) cap = 2;
  if (realRatio > cap) {
    try {
      Object.defineProperty(window, 'devicePixelRatio', { get: function () { return cap; } });
    } catch (e) { /* the page then draws at the device's own ratio */ }
  }

  var syncing = false, again = false;
  // Writes the in-memory /data to IndexedDB; never two at once (a second call runs after).
  Module.arkPersist = function () {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.warn('bubble-ark: saving progress failed: ' + err);
      Module.arkPersisted = (Module.arkPersisted || 0) + 1;
      if (again) { again = false; Module.arkPersist(); }
    });
  };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    addRunDependency('ark-data');
    FS.syncfs(true, function (err) {
      if (err) console.warn('bubble-ark: stored progress could not be read: ' + err);
      removeRunDependency('ark-data');
    });
  });

  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden' && Module.arkPersist) Module.arkPersist();
  });
  window.addEventListener('pagehide', function () { if (Module.arkPersist) Module.arkPersist(); });

  // The phone's back gesture or key closes the top panel, as Escape does. One history entry is
  // kept on hand so that back stays on the page; it is added on a touch, because browsers skip
  // entries added without the user's gesture when going back.
  if (window.history && history.pushState) {
    var armed = false;
    var arm = function () {
      if (armed) return;
      armed = true;
      history.pushState({ ark: 'game' }, '');
    };
    ['touchend', 'mouseup', 'keyup'].forEach(function (name) {
      document.addEventListener(name, arm, { capture: true, passive: true });
    });
    window.addEventListener('popstate', function () {
      armed = false;
      var init = { key: 'Escape', code: 'Escape', keyCode: 27, which: 27, bubbles: true };
      window.dispatchEvent(new KeyboardEvent('keydown', init));
      setTimeout(function () { window.dispatchEvent(new KeyboardEvent('keyup', init)); }, 100);
    });
  }

  // No page scrolling, pinching or double-tap zoom while playing.
  var stop = function (e) { if (e.cancelable) e.preventDefault(); };
  document.addEventListener('touchmove', stop, { passive: false });
  document.addEventListener('gesturestart', stop, { passive: false });
  document.addEventListener('dblclick', stop, { passive: false });

  // Browsers start sound only from a user's gesture; some wait for the touch to end.
  var resumeSound = function () {
    var sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state !== 'running') sdl.audioContext.resume();
  };
  ['touchstart', 'touchend', 'mousedown', 'keydown'].forEach(function (name) {
    document.addEventListener(name, resumeSound, { capture: true, passive: true });
  });

  Module.onRuntimeInitialized = (function (before) {
    return function () {
      if (before) before();
      Module.setStatus && Module.setStatus('');
    };
  })(Module.onRuntimeInitialized);
})();
