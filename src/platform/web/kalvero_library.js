// The page's side of the browser backend: the functions that the program
// imports (declared in web_internal.h). The page's own handlers are in
// kalvero_page.js.
mergeInto(LibraryManager.library, {
  $KV: {
    wake: null,         // ends the rest under way
    yieldResume: null,  // resumes the program after a yield
    channel: null,
    frames: 0,          // animation frames the program has asked for
    // Views of the program's pixels where they lie in its memory, made once
    // (again only when the memory grows or moves): nothing is allocated
    // for a frame.
    screenImage: null,
    pointerImage: null,
    pictureImage: null,
    // Where the pointer's picture was last drawn, [x, y, w, h], or null.
    pointerBox: null,
    pointerBoxKept: [0, 0, 0, 0],
    // The picture between whole scales (kalvero_page.js): its canvas's 2D
    // context, or null while the screen's own canvases show.
    picture: null,
    // An ImageData over w x h pixels at address, reused while it fits.
    view: function(image, address, w, h) {
      if (image && image.data.buffer === HEAPU8.buffer && image.data.byteOffset === address && image.width === w &&
          image.height === h)
        return image;
      return new ImageData(new Uint8ClampedArray(HEAPU8.buffer, address, w * h * 4), w, h);
    },
    // The page's layout (kalvero_page.js) and the device-pixel ratio it was
    // made for: a frame that finds another ratio (where a browser changed
    // it without a word) fits the picture again first.
    layout: null,
    layoutRatio: 1,
    onFrame: function() {
      if (KV.layout && (window.devicePixelRatio || 1) !== KV.layoutRatio) KV.layout();
      _kv_frame();
    },
    console: '',
    tone: { hz: 0, current: null, suspendTimer: 0 },
    audio: null,
    tonesStarted: 0,
    // A tone turned off: it plays out its length, and the context rests
    // soon after.
    endTone: function(cur) {
      var audio = KV.audio;
      var end = Math.max(audio.currentTime, cur.startedAt + cur.heldMs / 1000);
      cur.osc.stop(end);
      KV.restAudioSoon((end - audio.currentTime) * 1000);
    },
    restAudioSoon: function(afterMs) {
      var t = KV.tone;
      clearTimeout(t.suspendTimer);
      t.suspendTimer = setTimeout(function() {
        if (!t.current && KV.audio && KV.audio.state === 'running') KV.audio.suspend();
      }, afterMs + 250);
    },
    shown: false,       // the screen's first frame has been put on its canvas
    ended: false,
    exitCode: null,
    // Called by the page's handlers after input was handed over.
    inputCame: function() {
      if (KV.wake) KV.wake();
    },
    element: function(id) { return document.getElementById(id); },
    End: { kalveroEnded: true },
    // Resumes the program; its end comes back as KV.End.
    resume: function(wakeUp) {
      try {
        wakeUp();
      } catch (e) {
        if (e !== KV.End) throw e;
      }
    },
  },

  kv_rest__deps: ['$KV'],
  kv_rest: function(ms) {
    return Asyncify.handleSleep(function(wakeUp) {
      var timer = 0;
      var finish = function() {
        if (KV.wake !== finish) return;
        KV.wake = null;
        clearTimeout(timer);
        KV.resume(wakeUp);
      };
      KV.wake = finish;
      if (ms >= 0) timer = setTimeout(finish, Math.min(ms, 2147483647));
    });
  },

  // A message to itself: a timer would come back only after a clamped
  // few milliseconds.
  kv_yield__deps: ['$KV'],
  kv_yield: function() {
    return Asyncify.handleSleep(function(wakeUp) {
      if (!KV.channel) {
        KV.channel = new MessageChannel();
        KV.channel.port1.onmessage = function() {
          var r = KV.yieldResume;
          KV.yieldResume = null;
          if (r) KV.resume(r);
        };
      }
      KV.yieldResume = wakeUp;
      KV.channel.port2.postMessage(0);
    });
  },

  kv_request_frame__deps: ['$KV'],
  kv_request_frame: function() {
    ++KV.frames;
    requestAnimationFrame(KV.onFrame);
  },

  kv_put_screen__deps: ['$KV'],
  kv_put_screen: function(pixels, x, y, w, h) {
    KV.screenImage = KV.view(KV.screenImage, pixels, 640, 480);
    KV.element('screen').getContext('2d').putImageData(KV.screenImage, 0, 0, x, y, w, h);
    if (!KV.shown) {
      KV.shown = true;
      Module['kvScreen'].shown();
    }
  },

  // Rows of the picture between whole scales: a strip of pitch x 32 pixels
  // at pixels, whose w x h at (x, 0) go to (x, y) of the picture.
  kv_put_picture__deps: ['$KV'],
  kv_put_picture: function(pixels, x, y, w, h, pitch) {
    if (!KV.picture) return;
    KV.pictureImage = KV.view(KV.pictureImage, pixels, pitch, 32);
    KV.picture.putImageData(KV.pictureImage, 0, y, x, 0, w, h);
  },

  kv_put_pointer__deps: ['$KV'],
  kv_put_pointer: function(cells, x, y, w, h) {
    var ctx = KV.element('pointer').getContext('2d');
    var box = KV.pointerBox;
    if (box) ctx.clearRect(box[0], box[1], box[2], box[3]);
    KV.pointerBox = null;
    if (w <= 0 || h <= 0) return;
    KV.pointerImage = KV.view(KV.pointerImage, cells, 16, 16);
    ctx.putImageData(KV.pointerImage, x, y, 0, 0, w, h);
    box = KV.pointerBoxKept;
    box[0] = x; box[1] = y; box[2] = w; box[3] = h;
    KV.pointerBox = box;
  },

  kv_graphics__deps: ['$KV'],
  kv_graphics: function(on) {
    document.body.classList.toggle('text-mode', !on);
    KV.element('console').textContent = KV.console;
  },

  kv_console__deps: ['$KV'],
  kv_console: function(text, length) {
    KV.console += UTF8ToString(text, length);
    KV.element('console').textContent = KV.console;
  },

  // For a screen reader (kalvero_described.js): the hint strip's lines,
  // the screen's description and the program's responses.
  kv_announce: function(text, length) { Module['kvDescribed'].announce(UTF8ToString(text, length)); },

  kv_describe: function(screen, screenLength, summary, summaryLength, charges, chargesLength, pointer, pointerLength,
                        lines, linesLength) {
    Module['kvDescribed'].describe(UTF8ToString(screen, screenLength), UTF8ToString(summary, summaryLength),
                                   UTF8ToString(charges, chargesLength), UTF8ToString(pointer, pointerLength),
                                   UTF8ToString(lines, linesLength));
  },

  kv_respond: function(text, length) { Module['kvDescribed'].respond(UTF8ToString(text, length)); },

  // The speaker as a square wave. The audio context runs only while a tone
  // sounds and a little after: a running one keeps audio threads busy. A
  // tone lasts as long as the program kept it on, however late the context
  // starts, so that a short beep is heard whole.
  kv_tone__deps: ['$KV'],
  kv_tone: function(hz) {
    var t = KV.tone;
    if (t.hz === hz) return;
    t.hz = hz;
    var audio = KV.audio;
    var cur = t.current;
    if (!hz) {
      if (!cur) return;
      t.current = null;
      cur.heldMs = performance.now() - cur.onMs;
      if (cur.osc) KV.endTone(cur);
      return;
    }
    if (cur && cur.osc) cur.osc.stop();
    cur = { onMs: performance.now(), heldMs: null, osc: null, startedAt: 0 };
    t.current = cur;
    clearTimeout(t.suspendTimer);
    // Where audio has not started (no gesture yet, or none to be had) the
    // speaker is silent.
    if (!audio) return;
    var begin = function() {
      if (cur.heldMs === null && t.current !== cur) return;
      var osc = audio.createOscillator();
      osc.type = 'square';
      osc.frequency.value = hz;
      var gain = audio.createGain();
      gain.gain.value = 0.08;
      osc.connect(gain);
      gain.connect(audio.destination);
      osc.start();
      cur.osc = osc;
      cur.startedAt = audio.currentTime;
      ++KV.tonesStarted;
      if (cur.heldMs !== null) KV.endTone(cur);
    };
    if (audio.state === 'running') begin();
    else audio.resume().then(begin, function() {});
  },

  // The layout of charges in the page's address (kalvero_tools.js).
  kv_starting_layout__deps: ['$KV'],
  kv_starting_layout: function(buffer, size) {
    var text = Module['kvLayout'].starting();
    if (buffer) stringToUTF8(text, buffer, size);
    return lengthBytesUTF8(text);
  },

  kv_refuse_layout: function(text, length) { Module['kvLayout'].refused(UTF8ToString(text, length)); },

  kv_keep_layout: function(text, length) { Module['kvLayout'].keep(UTF8ToString(text, length)); },

  // The program has ended: what it showed stays, and its stack is thrown
  // away (by an exception, not by unwinding: the drawing code that may end
  // the program is then no part of the unwinding).
  kv_end__deps: ['$KV'],
  kv_end: function(code) {
    KV.ended = true;
    KV.exitCode = code;
    Module['kvScreen'].ended();
    document.body.dataset.exitCode = String(code);
    document.body.classList.add('text-mode', 'ended');
    KV.element('console').textContent = KV.console;
    KV.element('restart').focus();
    throw KV.End;
  },
});
