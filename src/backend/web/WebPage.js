// The page's side of backend/web/WebPage.hpp, linked into glimmerfizz.js (--js-library).
// The page (web/index.html) sets Module.glimmerfizz before the module starts.

mergeInto(LibraryManager.library, {
  // SDL's Web Audio code calls these two helpers of emscripten's; they come in with the page.
  gf_page_first_frame__deps: ['$autoResumeAudioContext', '$dynCall'],
  gf_page_first_frame: function () {
    if (Module.glimmerfizz && Module.glimmerfizz.onFirstFrame) Module.glimmerfizz.onFirstFrame();
  },

  gf_page_open_url: function (url) {
    var address = UTF8ToString(url);
    // The privacy page shipped with the game sits in the module's own files, which the browser
    // cannot open; the build serves a copy of it beside the page.
    if (address === 'file:///assets/privacy.html') {
      address = new URL('privacy.html', document.baseURI).href;
    }
    // Only web addresses leave the page; anything else is refused with one line.
    if (!/^https?:\/\//i.test(address)) {
      console.warn('Glimmerfizz: not opening ' + JSON.stringify(address));
      return 0;
    }
    var opened = window.open(address, '_blank', 'noopener');
    return opened === null ? 0 : 1;
  },

  // Puts the text on the clipboard; false when the browser offers none.
  $gfCopyText: function (message) {
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(message).catch(function (e) {
        console.warn('Glimmerfizz: the clipboard refused the text (' + (e && e.name) + ')');
      });
      return true;
    }
    console.warn('Glimmerfizz: no clipboard in this browser');
    return false;
  },

  // The browser's share sheet, where it has one (phones, some desktops). The sheet answers
  // later: a refusal other than the player's own cancel copies the text instead.
  gf_page_share_sheet__deps: ['$gfCopyText'],
  gf_page_share_sheet: function (subject, text) {
    if (!navigator.share) return 0;
    var message = UTF8ToString(text);
    var data = { text: message };
    var title = UTF8ToString(subject);
    if (title) data.title = title;
    try {
      navigator.share(data).catch(function (e) {
        if (e && e.name === 'AbortError') return;
        console.warn('Glimmerfizz: the share sheet refused (' + (e && e.name) + '); copying instead');
        gfCopyText(message);
      });
      return 1;
    } catch (e) {
      return 0;
    }
  },

  gf_page_copy__deps: ['$gfCopyText'],
  gf_page_copy: function (text) {
    return gfCopyText(UTF8ToString(text)) ? 1 : 0;
  },

  gf_page_fresh_store: function () {
    return Module.glimmerfizz && Module.glimmerfizz.freshStore ? 1 : 0;
  },

  // 1 when the address asks for the software canvas, 2 for WebGL, 0 when it leaves it.
  gf_page_renderer_asked: function () {
    var asked = Module.glimmerfizz && Module.glimmerfizz.rendererAsked;
    return asked === 'software' ? 1 : asked === 'webgl' ? 2 : 0;
  },

  // A WebGL context on a canvas of its own, asked for its renderer's name and let go at once:
  // the game's canvas can take only one kind of context, so it is asked before choosing.
  // Returns 0 without WebGL.
  gf_page_webgl_renderer: function (out, size) {
    var gl = null;
    var name = '';
    try {
      gl = document.createElement('canvas').getContext('webgl');
      if (gl) {
        var info = gl.getExtension('WEBGL_debug_renderer_info');
        name = String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER) || 'WebGL');
        var lose = gl.getExtension('WEBGL_lose_context');
        if (lose) lose.loseContext();
      }
    } catch (e) {
      gl = null;
    }
    stringToUTF8(name, out, size);
    return gl ? 1 : 0;
  },

  gf_page_renderer_taken: function (name) {
    if (Module.glimmerfizz) Module.glimmerfizz.rendererTaken = UTF8ToString(name);
  },

  gf_storage_works: function () {
    return Module.glimmerfizz && Module.glimmerfizz.storageWorks() ? 1 : 0;
  },

  gf_storage_persist: function (path, bytes, length) {
    return Module.glimmerfizz &&
           Module.glimmerfizz.keep(UTF8ToString(path), HEAPU8.subarray(bytes, bytes + length))
               ? 1 : 0;
  },
});
