// The page around the game module: turns the address's query into the game's command line,
// keeps the preference store in the browser's storage, and offers window.glimmerfizz:
//   ready    a promise, resolved once the first frame is on the canvas
//   state()  the screen's state, the same object as one --dump-state line, with "window" and
//            "layout" in CSS pixels of the page
//   renderer()  what the canvas is drawn with: "webgl", or "software" where WebGL draws on
//            the CPU (or ?renderer= asks for it)
'use strict';
(function () {
  var KEPT_PREFIX = 'glimmerfizz:';
  var KEPT_FOLDER = '/persist';
  var canvas = document.getElementById('canvas');

  // ---- The query: ?level=7&seed=5, ?scene=map, ?classic=1, ?prefs=fresh,
  // ?interstitial-min-seconds=0 (as the command line's option), ?renderer=software or
  // ?renderer=webgl (rather than the game's own choice). Anything else, or a
  // value out of range, opens the home screen and says so once on the console.
  function integer(text, min, max) {
    if (!/^[0-9]{1,9}$/.test(text)) return null;
    var n = Number(text);
    return n >= min && n <= max ? n : null;
  }
  function argumentsOf(search) {
    var params = new URLSearchParams(search);
    var args = [];
    var fresh = false;
    var renderer = '';
    var refused = [];
    params.forEach(function (value, key) {
      var n;
      if (key === 'level' && (n = integer(value, 1, 720)) !== null) args.push('--level', String(n));
      else if (key === 'seed' && (n = integer(value, 0, 2147483647)) !== null) args.push('--seed', String(n));
      else if (key === 'classic' && (n = integer(value, 1, 100000)) !== null) args.push('--classic', String(n));
      else if (key === 'scene' && (value === 'home' || value === 'map')) args.push('--scene', value);
      else if (key === 'prefs' && value === 'fresh') fresh = true;
      else if (key === 'interstitial-min-seconds' && (n = integer(value, 0, 86400)) !== null)
        args.push('--interstitial-min-seconds', String(n));
      else if (key === 'renderer' && (value === 'software' || value === 'webgl')) renderer = value;
      else refused.push(key + '=' + value);
    });
    var starts = args.filter(function (a) { return a === '--level' || a === '--classic' || a === '--scene'; });
    if (starts.length > 1) refused.push('more than one of level, classic and scene');
    if (refused.length > 0) {
      console.warn('Glimmerfizz: query refused (' + refused.join(', ') + '); opening the home screen');
      args = ['--scene', 'home'];
    }
    return { args: args, fresh: fresh, renderer: renderer };
  }
  var start = argumentsOf(location.search);

  // ---- The browser's storage (localStorage). Every commit of the store puts the whole store
  // file there before the commit returns; the page puts it back before the game starts.
  function storage() {
    try { return window.localStorage; } catch (e) { return null; }
  }
  function storageWorks() {
    var s = storage();
    if (!s) return false;
    try {
      s.setItem(KEPT_PREFIX + 'probe', '1');
      s.removeItem(KEPT_PREFIX + 'probe');
      return true;
    } catch (e) {
      return false;
    }
  }
  function toBase64(bytes) {
    var parts = [];
    for (var i = 0; i < bytes.length; i += 0x8000)
      parts.push(String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000)));
    return btoa(parts.join(''));
  }
  function fromBase64(text) {
    var binary = atob(text);
    var bytes = new Uint8Array(binary.length);
    for (var i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }
  var keepRefusalSaid = false;
  function keep(path, bytes) {
    try {
      storage().setItem(KEPT_PREFIX + path, toBase64(bytes));
      return true;
    } catch (e) {
      if (!keepRefusalSaid) console.warn('Glimmerfizz: the browser did not keep the progress (' + e.name + ')');
      keepRefusalSaid = true;
      return false;
    }
  }
  function restore() {
    FS.mkdir(KEPT_FOLDER);
    if (start.fresh) return;
    var s = storage();
    if (!s) return;
    try {
      for (var i = 0; i < s.length; ++i) {
        var key = s.key(i);
        if (key.indexOf(KEPT_PREFIX + KEPT_FOLDER + '/') !== 0) continue;
        var path = key.substring(KEPT_PREFIX.length);
        if (!/^\/persist\/[A-Za-z0-9_.-]+$/.test(path)) continue;
        FS.writeFile(path, fromBase64(s.getItem(key)));
      }
    } catch (e) {
      console.warn('Glimmerfizz: the kept progress could not be read (' + e.name + ')');
    }
  }

  // ---- Sound: browsers start audio only after a gesture.
  function audioContext() {
    return Module.SDL2 && Module.SDL2.audioContext;
  }
  function resumeAudio() {
    var context = audioContext();
    if (context && context.state === 'suspended') context.resume().catch(function () {});
  }
  ['pointerdown', 'touchend', 'keydown'].forEach(function (type) {
    window.addEventListener(type, resumeAudio, { capture: true, passive: true });
  });
  // A hidden tab plays nothing, and its audio clock should cost nothing: the context sleeps until
  // the tab is back (the game's own mixer holds every track where it was).
  var sleptWhileHidden = false;
  document.addEventListener('visibilitychange', function () {
    var context = audioContext();
    if (!context) return;
    if (document.hidden && context.state === 'running') {
      sleptWhileHidden = true;
      context.suspend().catch(function () {});
    } else if (!document.hidden && sleptWhileHidden) {
      sleptWhileHidden = false;
      context.resume().catch(function () {});
    }
  });

  // ---- Gestures belong to the game: no page scroll, zoom or selection.
  document.addEventListener('touchmove', function (e) { e.preventDefault(); }, { passive: false });
  document.addEventListener('gesturestart', function (e) { e.preventDefault(); });
  document.addEventListener('dblclick', function (e) { e.preventDefault(); });

  // ---- Full screen, where the browser allows it. The button sits in the page's top-right
  // corner, over the canvas, and shows only while none of the game's own buttons and panels
  // (the state's "layout") is under it: there it would hide part of the screen and take its
  // taps. The game's screens move every frame, so after every frame the corner is looked at
  // again, before the frame reaches the screen.
  var fullscreen = document.getElementById('fullscreen');
  function fullscreenAllowed() {
    return document.fullscreenEnabled && !document.fullscreenElement;
  }
  var fullscreenOffered = false;
  function showFullscreenButton() {
    fullscreenOffered = fullscreenAllowed();
    framesToNextLook = 0;
    fullscreen.style.display = fullscreenOffered ? 'flex' : 'none';
    placeFullscreenButton();
  }
  // The layout is in the canvas's pixels; the button's box is brought to them.
  function cornerTaken(box) {
    if (!Module._glimmerfizz_layout || !canvas.clientWidth || !canvas.clientHeight) return true;
    var layout = JSON.parse(UTF8ToString(Module._glimmerfizz_layout()));
    var across = canvas.width / canvas.clientWidth;
    var down = canvas.height / canvas.clientHeight;
    var left = box.left * across, right = box.right * across, top = box.top * down, bottom = box.bottom * down;
    return Object.keys(layout).some(function (name) {
      var r = layout[name];
      return r[0] < right && left < r[0] + r[2] && r[1] < bottom && top < r[1] + r[3];
    });
  }
  // While the corner is taken (a level's whole time on a phone) it is looked at every eighth
  // frame only: the button comes back a few frames late, which covers nothing.
  var framesToNextLook = 0;
  function placeFullscreenButton() {
    if (!fullscreenOffered || --framesToNextLook > 0) return;
    var free = !cornerTaken(fullscreen.getBoundingClientRect());
    fullscreen.style.visibility = free ? 'visible' : 'hidden';
    framesToNextLook = free ? 0 : 8;
  }
  fullscreen.addEventListener('click', function () {
    document.documentElement.requestFullscreen().catch(function () {});
    canvas.focus();
  });
  document.addEventListener('fullscreenchange', showFullscreenButton);

  // ---- window.glimmerfizz
  var resolveReady;
  var api = {
    ready: new Promise(function (resolve) { resolveReady = resolve; }),
    state: function () {
      if (!Module._glimmerfizz_state) return null;
      var line = JSON.parse(UTF8ToString(Module._glimmerfizz_state()));
      // Across and down apart: at a fractional density each side of the canvas is rounded
      // down to whole pixels on its own.
      var across = canvas.clientWidth > 0 ? [canvas.clientWidth, canvas.width] : [1, 1];
      var down = canvas.clientHeight > 0 ? [canvas.clientHeight, canvas.height] : across;
      var css = function (v, i) {
        var side = i % 2 === 0 ? across : down;
        return (v * side[0]) / side[1];
      };
      if (line.window) line.window = line.window.map(css);
      if (line.layout) {
        Object.keys(line.layout).forEach(function (name) {
          line.layout[name] = line.layout[name].map(css);
        });
      }
      return line;
    },
    // Frames the game has run so far.
    frames: function () {
      return Module._glimmerfizz_frames ? Module._glimmerfizz_frames() : 0;
    },
    // Frames that changed the screen and were drawn.
    framesDrawn: function () {
      return Module._glimmerfizz_frames_drawn ? Module._glimmerfizz_frames_drawn() : 0;
    },
    renderer: function () {
      return api.rendererTaken;
    },
    rendererAsked: start.renderer,
    rendererTaken: '',
    audioState: function () {
      var context = audioContext();
      return context ? context.state : 'none';
    },
    freshStore: start.fresh,
    storageWorks: storageWorks,
    keep: keep,
    onFirstFrame: function () {
      document.getElementById('loading').style.display = 'none';
      showFullscreenButton();
      // Resolved once the frame has gone to the screen, not when it was drawn.
      requestAnimationFrame(function () { resolveReady(); });
    },
  };
  window.glimmerfizz = api;

  window.Module = {
    canvas: canvas,
    arguments: start.args,
    preRun: [restore],
    glimmerfizz: api,
    postMainLoop: placeFullscreenButton,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
  };

  // The service worker keeps the build for playing offline.
  if ('serviceWorker' in navigator && /^https?:$/.test(location.protocol)) {
    navigator.serviceWorker.register('sw.js').catch(function (e) {
      console.warn('Glimmerfizz: no offline copy (' + e.message + ')');
    });
  }
})();
