// The page's side of backend/web/SoftwareCanvas.hpp, linked into glimmerfizz.js (--js-library):
// the software renderer's frame, in the module's memory, put on the canvas through a 2D
// context, changed rectangles only. The canvas keeps what it was given, so a still screen puts
// nothing; a canvas resized (which clears it) or restored after the browser dropped its
// pixels gets the whole frame. Its backing store may hold fewer pixels than the screen's
// density would give (gf_canvas_limit_density).

mergeInto(LibraryManager.library, {
  $softwareCanvas: {
    budget: 0,
    canvas: null,
    context: null,
    image: null,
    pixels: 0,
    width: 0,
    height: 0,
    whole: true,
    // The ImageData over the frame's bytes, without copying them; made again when the frame
    // moved, changed size or the module's memory grew (which detaches the old view).
    imageOf: function (pixels, width, height) {
      var s = softwareCanvas;
      if (!s.image || s.image.data.buffer !== HEAPU8.buffer || s.pixels !== pixels ||
          s.width !== width || s.height !== height) {
        s.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4),
                                width, height);
        s.pixels = pixels;
        s.width = width;
        s.height = height;
      }
      return s.image;
    },
    putWhole: function () {
      var s = softwareCanvas;
      if (!s.context || !s.pixels) return;
      s.context.putImageData(s.imageOf(s.pixels, s.width, s.height), 0, 0);
      s.whole = false;
    },
  },

  gf_canvas_limit_density__deps: ['$softwareCanvas'],
  gf_canvas_limit_density: function (pixels) {
    softwareCanvas.budget = pixels;
  },

  // The density SDL sizes the canvas by and the game lays out by: the screen's, or with a
  // budget the highest (but never below 1) at which the canvas's CSS box holds no more pixels.
  emscripten_get_device_pixel_ratio__deps: ['$softwareCanvas'],
  emscripten_get_device_pixel_ratio__sig: 'd',
  emscripten_get_device_pixel_ratio: function () {
    var ratio = (typeof devicePixelRatio === 'number' && devicePixelRatio) || 1;
    var canvas = Module.canvas;
    if (!softwareCanvas.budget || !canvas) return ratio;
    var box = canvas.getBoundingClientRect();
    var area = box.width * box.height;
    if (!(area > 0)) return ratio;
    return Math.min(ratio, Math.max(1, Math.sqrt(softwareCanvas.budget / area)));
  },

  gf_canvas_present__deps: ['$softwareCanvas'],
  gf_canvas_present: function (pixels, width, height, rects, count) {
    var s = softwareCanvas;
    var canvas = Module.canvas;
    if (s.canvas !== canvas) {
      s.canvas = canvas;
      // Opaque: the frame is, and the browser then composites the canvas without blending.
      s.context = canvas.getContext('2d', { alpha: false });
      s.whole = true;
      // Setting a canvas's width or height clears it, even to the same size (SDL does on a
      // browser resize, and then tells the game nothing when the size stayed): the whole frame
      // goes back on it at the next animation frame, as it does after the browser restored a
      // context it had dropped.
      var lost = function () {
        s.whole = true;
        requestAnimationFrame(function () {
          if (s.whole && canvas.width === s.width && canvas.height === s.height) s.putWhole();
        });
      };
      ['width', 'height'].forEach(function (name) {
        var property = Object.getOwnPropertyDescriptor(HTMLCanvasElement.prototype, name);
        Object.defineProperty(canvas, name, {
          configurable: true,
          get: function () { return property.get.call(this); },
          set: function (value) { property.set.call(this, value); lost(); },
        });
      });
      canvas.addEventListener('contextrestored', lost);
      // Tests and tools compare what the canvas shows with the frame.
      Module.softwareCanvas = s;
    }
    if (!s.context) return;
    var image = s.imageOf(pixels, width, height);
    if (canvas.width !== width || canvas.height !== height) s.whole = true;
    if (s.whole) {
      s.putWhole();
      return;
    }
    var r = rects >> 2;
    for (var i = 0; i < count; ++i, r += 4) {
      s.context.putImageData(image, 0, 0, HEAP32[r], HEAP32[r + 1], HEAP32[r + 2], HEAP32[r + 3]);
    }
  },
});
