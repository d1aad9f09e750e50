// The page around the program: its layout, and the keyboard, mouse, touch,
// focus and fullscreen handlers that hand input to the program.
(function() {
  'use strict';
  var $ = function(id) { return document.getElementById(id); };
  var screenCanvas, slots = new Map(), shift = { left: false, right: false };
  var LongPressMs = 500;
  var TapSlopPx = 12;
  // Keys whose browser action would get in the program's way.
  var ownKeys = new Set(['F10', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Space', 'Backspace', 'Enter',
                         'NumpadEnter', 'AltLeft', 'AltRight', 'Escape', 'Home', 'End', 'PageUp', 'PageDown']);

  function inputCame() { KV.inputCame(); }
  function running() { return !KV.ended && screenCanvas; }

  // Browsers let audio start only from a user's gesture: the first one
  // makes the context, which rests again while the speaker is silent.
  function startAudio() {
    if (KV.audio) return;
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    try { KV.audio = new Context(); } catch (e) { return; }
    KV.restAudioSoon(0);
  }

  // ?pixel-perfect in the page's address: whole scales only; =0, =false
  // and =no say the default.
  var wholeScalesOnly = (function() {
    var value = new URLSearchParams(location.search).get('pixel-perfect');
    return value !== null && ['0', 'false', 'no'].indexOf(value.toLowerCase()) < 0;
  })();

  // The fewest device pixels that make whole CSS pixels at this ratio (2 at
  // ratio 2, 3 at 1.5 and at 3), where there are so few: the picture made
  // between whole scales goes in steps of them (screen_fit.h), as browsers
  // draw a canvas over whole CSS pixels, and a block or a line cut short
  // would show. Else 1.
  function cssPixelInDevicePixels(dpr) {
    for (var n = 1; n <= 4; ++n)
      if (Math.abs(n / dpr - Math.round(n / dpr)) < 0.001) return n;
    return 1;
  }

  // The picture as large as the window holds, less the key strip where it
  // shows, by the desktop's rule in device pixels (screen_fit.h): 4:3 at
  // any scale, crisp. With whole scales only, a whole multiple of the
  // screen in device pixels, or where not even the screen's own size fits
  // (a phone) as large as fits.
  // The page's tools at the top right do not cover it: where it would run
  // under them, it takes the larger of the pictures below them and beside
  // them (the column they take kept free on both sides, so that it stays
  // in the middle). In full screen it fills the screen, and the tools,
  // in the margin on a wide screen, lie over its corner on a 4:3 one; at
  // whole scales only they may lie over its corner.
  var ToolsGapPx = 6;
  function layout() {
    var strip = $('keys');
    var stripH = document.body.classList.contains('touch') ? strip.offsetHeight : 0;
    var dpr = window.devicePixelRatio || 1;
    KV.layoutRatio = dpr;
    var w = window.innerWidth, h = window.innerHeight - stripH;
    var fitIn = function(w, h) {
      var at = _kv_screen_fit(Math.max(1, Math.floor(w * dpr)), Math.max(1, Math.floor(h * dpr)),
                              wholeScalesOnly ? 1 : 0, cssPixelInDevicePixels(dpr)) >> 2;
      return { x: HEAP32[at] / dpr, y: HEAP32[at + 1] / dpr, w: HEAP32[at + 2], h: HEAP32[at + 3],
               smooth: !!HEAP32[at + 4], block: HEAP32[at + 5], top: 0 };
    };
    var fit = fitIn(w, h);
    var tools = $('tools').getBoundingClientRect();
    var under = fit.x + fit.w / dpr > tools.left && fit.y < tools.bottom;
    if (!wholeScalesOnly && !document.fullscreenElement && tools.width && under) {
      var below = fitIn(w, h - tools.bottom - ToolsGapPx);
      below.top = tools.bottom + ToolsGapPx;
      var beside = fitIn(w - 2 * (w - tools.left + ToolsGapPx), h);
      fit = below.w > beside.w ? below : beside;
    }
    var frame = $('frame');
    frame.style.width = fit.w / dpr + 'px';
    frame.style.height = fit.h / dpr + 'px';
    frame.style.marginTop = fit.top + 'px';
    // On whole device pixels, or the browser would smooth every edge, and
    // on whole CSS pixels too where the ratio has such places: Chromium
    // draws a canvas from the whole CSS pixel nearest its box's edge, which
    // for a box at half a CSS pixel at ratio 2 is a device pixel away, and
    // would cut the picture's blocks in two. A half left over goes to the
    // right and below, as on the desktop.
    frame.style.left = frame.style.top = '0px';
    var r = frame.getBoundingClientRect();
    var unit = cssPixelInDevicePixels(dpr);
    var snap = function(v) {
      var device = Math.floor(v * dpr + 0.01);
      return (unit > 1 ? Math.floor(device / unit) * unit : device) / dpr - v + 'px';
    };
    frame.style.left = snap(r.left);
    frame.style.top = snap(r.top);
    showPicture(fit);
  }

  // Between whole scales, the picture of the screen and the pointer that
  // the program makes at the size it is shown, in blocks of device pixels
  // (web_present.cpp): a canvas of a pixel a block, which the browser
  // enlarges by nearest neighbour to the frame's whole device pixels. At a
  // whole scale the screen's own canvas, each pixel a block of whole
  // device pixels.
  function showPicture(fit) {
    var picture = $('picture');
    var w = fit.smooth ? fit.w / fit.block : 0, h = fit.smooth ? fit.h / fit.block : 0;
    $('frame').classList.toggle('smooth', fit.smooth);
    if (picture.width === w && picture.height === h && !!KV.picture === fit.smooth) return;
    picture.width = w;
    picture.height = h;
    KV.picture = fit.smooth ? picture.getContext('2d', { alpha: false }) : null;
    _kv_size_picture(w, h);
  }

  // A change of the device-pixel ratio alone (a window taken to another
  // monitor, the browser's zoom) fits the picture again, as a resize does.
  function watchRatio() {
    if (!window.matchMedia) return;
    var query = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
    var changed = function() {
      if (query.removeEventListener) query.removeEventListener('change', changed);
      else query.removeListener(changed);
      layout();
      watchRatio();
    };
    if (query.addEventListener) query.addEventListener('change', changed);
    else query.addListener(changed);
  }

  // A frame that is not allowed the full screen is not asked for it.
  function toggleFullscreen() {
    var stage = document.documentElement;
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(function() {});
    } else if (stage.requestFullscreen && document.fullscreenEnabled !== false) {
      stage.requestFullscreen().catch(function() {});
    }
  }

  function codePointOf(key) {
    if (!key) return 0;
    var chars = Array.from(key);
    return chars.length === 1 ? chars[0].codePointAt(0) : 0;
  }

  function modsOf(e) {
    return (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) |
           (e.getModifierState && e.getModifierState('NumLock') ? 8 : 0);
  }

  function trackShift(code, down) {
    if (code === 'ShiftLeft') shift.left = down;
    else if (code === 'ShiftRight') shift.right = down;
    else return;
    _kv_shift(shift.left ? 1 : 0, shift.right ? 1 : 0);
  }

  function onKeyDown(e) {
    startAudio();
    if (e.code === 'F11' || (e.altKey && (e.code === 'Enter' || e.code === 'NumpadEnter'))) {
      e.preventDefault();
      if (!e.repeat) toggleFullscreen();
      return;
    }
    // Tab moves the focus between the page's controls; what is typed into
    // them is theirs.
    if (e.code === 'Tab' || Module['kvOwnsKey'](e)) return;
    if (!running()) return;
    var slot = slots.has(e.code) ? slots.get(e.code) : -1;
    var ch = codePointOf(e.key);
    if (e.repeat) {
      // The program repeats held keys itself.
      if (slot >= 0 || ch || e.altKey) e.preventDefault();
      return;
    }
    trackShift(e.code, true);
    var taken = 0;
    if (e.code === 'Pause' && e.ctrlKey) {
      _kv_break();
      taken = 1;
    } else {
      taken = _kv_key_down(slot, ch, modsOf(e));
    }
    if (taken || e.altKey || ownKeys.has(e.code)) e.preventDefault();
    inputCame();
  }

  function onKeyUp(e) {
    if (e.code === 'Tab' || Module['kvOwnsKey'](e)) return;
    if (!running()) return;
    trackShift(e.code, false);
    if (slots.has(e.code)) _kv_key_up(slots.get(e.code));
    if (e.altKey || ownKeys.has(e.code)) e.preventDefault();
    inputCame();
  }

  function releaseAll() {
    if (!running()) return;
    shift.left = shift.right = false;
    touches.clear();
    releaseButtons();
    _kv_focus_lost();
    inputCame();
  }

  function screenPixel(e) {
    var r = screenCanvas.getBoundingClientRect();
    var x = Math.floor((e.clientX - r.left) * 640 / r.width);
    var y = Math.floor((e.clientY - r.top) * 480 / r.height);
    return [Math.min(639, Math.max(0, x)), Math.min(479, Math.max(0, y))];
  }

  function moveTo(e) {
    var p = screenPixel(e);
    _kv_pointer_move(p[0], p[1]);
    _kv_pointer_follow();
  }

  function click(button) {
    _kv_pointer_button(button, 1);
    _kv_pointer_button(button, 0);
  }

  // The mouse's buttons (1 left, 2 right) as the page holds them down, and
  // as the engine last reported them in an event's buttons. A release the
  // engine never sends must not hold a button for ever: every event that
  // reports a held button up lets it go, and a press lost on the way ends
  // as a quick click does, through the machine's latch.
  var held = 0, reported = 0;

  function bitOf(button) { return button === 0 ? 1 : button === 2 ? 2 : 0; }

  function pressButton(bit) {
    if (!bit || (held & bit)) return;
    held |= bit;
    _kv_pointer_button(bit, 1);
  }

  function releaseButton(bit) {
    if (!bit || !(held & bit)) return;
    held &= ~bit;
    _kv_pointer_button(bit, 0);
  }

  // What the engine reported stays: WebKit goes on reporting a right
  // button it thinks held, which must not press it again.
  function releaseButtons() {
    releaseButton(1);
    releaseButton(2);
  }

  // A press or release that came as a move (a second button pressed while
  // one is down), and the held buttons that the event reports up.
  function reconcileButtons(e) {
    var now = e.buttons & 3;
    var changed = now ^ reported;
    reported = now;
    pressButton(changed & now & 1);
    pressButton(changed & now & 2);
    releaseButton(held & ~now & 1);
    releaseButton(held & ~now & 2);
  }

  // WebKit delivers the right button's press and the context menu event,
  // and then neither its release nor any later press of it: the context
  // menu ends a right press as a quick click, or is one itself.
  function onContextMenu(e) {
    e.preventDefault();
    if (!running() || e.button !== 2 || e.pointerType === 'touch' || touches.size) return;
    if (!(held & 2)) click(2);
    else releaseButton(2);
    inputCame();
  }

  // Touch: a tap is a left click where it lands; a long press or a tap of
  // two fingers is the right button. A finger that slides moves the pointer.
  var touches = new Map();

  function showTouchKeys() {
    if (document.body.classList.contains('touch')) return;
    document.body.classList.add('touch');
    $('keys').hidden = false;
    layout();
  }

  function onTouchDown(e) {
    // Where the finger landed, before the key strip (shown at the first
    // touch where the screen did not say it was one) moves the screen.
    if (touches.size === 0) moveTo(e);
    showTouchKeys();
    var t = { x: e.clientX, y: e.clientY, done: false, slid: false, timer: 0 };
    if (touches.size > 0) {
      // A second finger: the right button, at the first finger's place.
      touches.forEach(function(other) {
        if (!other.done) {
          other.done = true;
          clearTimeout(other.timer);
        }
      });
      t.done = true;
      click(2);
    } else {
      t.timer = setTimeout(function() {
        if (t.done || t.slid || !running()) return;
        t.done = true;
        click(2);
        inputCame();
      }, LongPressMs);
    }
    touches.set(e.pointerId, t);
  }

  function onTouchMove(e) {
    var t = touches.get(e.pointerId);
    if (!t) return;
    if (Math.hypot(e.clientX - t.x, e.clientY - t.y) > TapSlopPx) {
      t.slid = true;
      clearTimeout(t.timer);
    }
    if (touches.size === 1 && !t.done) moveTo(e);
  }

  function onTouchUp(e) {
    var t = touches.get(e.pointerId);
    if (!t) return;
    touches.delete(e.pointerId);
    clearTimeout(t.timer);
    if (t.done || e.type === 'pointercancel') return;
    if (!t.slid) click(1);
  }

  function onPointerDown(e) {
    startAudio();
    if (!running()) return;
    e.preventDefault();
    if (e.pointerType === 'touch') {
      onTouchDown(e);
    } else {
      // The canvas shown: between whole scales the screen's own is hidden.
      e.target.setPointerCapture(e.pointerId);
      moveTo(e);
      reported |= bitOf(e.button);
      pressButton(bitOf(e.button));
      reconcileButtons(e);
    }
    inputCame();
  }

  function onPointerMove(e) {
    if (!running()) return;
    if (e.pointerType === 'touch') {
      onTouchMove(e);
    } else {
      moveTo(e);
      reconcileButtons(e);
    }
    inputCame();
  }

  function onPointerUp(e) {
    if (!running()) return;
    if (e.pointerType === 'touch') {
      onTouchUp(e);
    } else if (e.type === 'pointercancel') {
      releaseButtons();
    } else {
      reported &= ~bitOf(e.button);
      releaseButton(bitOf(e.button));
      reconcileButtons(e);
    }
    inputCame();
  }

  // The capture lost with a button still down (a drag, another window):
  // its release will not come here.
  function onLostCapture(e) {
    if (!running() || e.pointerType === 'touch' || !held) return;
    releaseButtons();
    inputCame();
  }

  // The on-screen keys: a press and a release at once.
  function onStripKey(e) {
    e.preventDefault();
    startAudio();
    if (!running()) return;
    var b = e.currentTarget;
    var code = b.dataset.code, text = b.dataset.text || '';
    _kv_key_tap(slots.has(code) ? slots.get(code) : -1, codePointOf(text));
    inputCame();
  }

  function start() {
    screenCanvas = $('screen');
    for (var i = 0;; ++i) {
      var name = _kv_key_name(i);
      if (!name) break;
      slots.set(UTF8ToString(name), i);
    }
    document.addEventListener('keydown', onKeyDown);
    document.addEventListener('keyup', onKeyUp);
    window.addEventListener('blur', releaseAll);
    document.addEventListener('visibilitychange', function() {
      if (document.hidden) releaseAll();
      if (!running()) return;
      _kv_hidden(document.hidden ? 1 : 0);
      inputCame();
    });
    var frame = $('frame');
    frame.addEventListener('pointerdown', onPointerDown);
    frame.addEventListener('pointermove', onPointerMove);
    frame.addEventListener('pointerup', onPointerUp);
    frame.addEventListener('pointercancel', onPointerUp);
    frame.addEventListener('lostpointercapture', onLostCapture);
    frame.addEventListener('contextmenu', onContextMenu);
    document.querySelectorAll('#keys button').forEach(function(b) {
      b.addEventListener('click', onStripKey);
      // The keys take no focus from the page.
      b.addEventListener('mousedown', function(e) { e.preventDefault(); });
    });
    $('fullscreen').addEventListener('click', toggleFullscreen);
    $('restart').addEventListener('click', function() { location.reload(); });
    if (window.matchMedia && window.matchMedia('(pointer: coarse)').matches) showTouchKeys();
    window.addEventListener('resize', layout);
    document.addEventListener('fullscreenchange', layout);
    watchRatio();
    if (document.hidden) _kv_hidden(1);
    KV.layout = layout;
    layout();
  }

  // Where the program cannot start (no WebAssembly, its module refused) or
  // stops on an error, a word in place of the screen: what happened, what
  // to try, and the technical reason in small type.
  var Failures = {
    start: ['Программа не может запуститься в этом браузере.',
            'Откройте эту страницу в другом или более новом браузере.',
            'The program cannot start in this browser.',
            'Open this page in another or a newer browser.'],
    stopped: ['Программа остановилась из-за ошибки.',
              'Перезагрузите страницу. Если ошибка повторится, откройте страницу в другом или более новом браузере.',
              'The program stopped because of an error.',
              'Reload the page. If it happens again, open the page in another or a newer browser.'],
  };

  // A web host's security policy (Content-Security-Policy) that refuses
  // what the program needs, its module or the page's style sheet: then the
  // word of the page's markup that stands where its scripts are refused
  // (#refused), which names the policy the page needs, and what was
  // refused under which policy. Chromium and Firefox report a refused
  // module with the policy, WebKit names the policy in the module's
  // refusal; a refused style sheet the page sees for itself.
  var refusal = null;
  var RefusedModule = /Content.Security.Policy|\bCSP\b/i;
  function refuse(reason) {
    if (document.body.dataset.failed === 'policy') return;
    $('refused').querySelector('.reason').textContent = reason;
    document.documentElement.classList.remove('scripts');
    // As hidden where the page's style sheet was refused too.
    ['frame', 'keys', 'tools', 'failure'].forEach(function(id) { $(id).hidden = true; });
    document.body.classList.add('failed');
    document.body.dataset.failed = 'policy';
  }
  document.addEventListener('securitypolicyviolation', function(e) {
    var directive = e.effectiveDirective || e.violatedDirective || '';
    if (!/^script-src/.test(directive) || e.blockedURI !== 'wasm-eval') return;
    refusal = directive + ' refused ' + e.blockedURI + ' under the policy "' + e.originalPolicy + '"';
    // A module refused before the report came: its failure said less.
    var reason = $('refused').querySelector('.reason');
    if (document.body.dataset.failed === 'start') refuse(refusal);
    else if (document.body.dataset.failed === 'policy' && RefusedModule.test(reason.textContent)) reason.textContent = refusal;
  });
  if ($('page-style') && !$('page-style').sheet) {
    refuse('style-src refused the page\'s style sheet');
    Module['noInitialRun'] = true;
  } else {
    $('frame').hidden = $('tools').hidden = false;
  }

  function fail(reason) {
    if (document.body.dataset.failed === 'policy' || (typeof KV === 'object' && KV.ended)) return;
    if (!screenCanvas && (refusal || RefusedModule.test(String(reason)))) return refuse(refusal || String(reason));
    if (document.body.classList.contains('failed')) return;
    var texts = Failures[screenCanvas ? 'stopped' : 'start'];
    var box = $('failure');
    var fill = function(selector, text) { box.querySelector(selector).textContent = text; };
    fill('.what', texts[0]);
    fill('.try', texts[1]);
    fill('.what-en', texts[2]);
    fill('.try-en', texts[3]);
    fill('.reason', String(reason));
    box.hidden = false;
    document.body.classList.add('failed');
    document.body.dataset.failed = screenCanvas ? 'stopped' : 'start';
  }

  // The module from the page's own bytes: the runtime would fetch the
  // data: address it is written in first, which a policy that names no
  // data: for connect-src refuses, with a refusal in the console for each
  // start, before it takes the bytes as these are taken here (getBinary and
  // wasmBinaryFile are the runtime's).
  Module['instantiateWasm'] = function(imports, receive) {
    WebAssembly.instantiate(getBinary(wasmBinaryFile), imports).then(function(made) {
      receive(made.instance, made.module);
    }, function(reason) {
      err('failed to asynchronously prepare wasm: ' + reason);
      abort(reason);
    });
    return {};
  };

  Module["onAbort"] = function(what) { fail('Aborted(' + what + ')'); };
  // A trap in the program comes out of the callback it ran in; before the
  // program has started, any error is one that keeps it from starting.
  window.addEventListener('error', function(e) {
    var trap = typeof WebAssembly === 'object' && e.error instanceof WebAssembly.RuntimeError;
    if (screenCanvas && !trap) return;
    fail(e.error && e.error.name ? e.error.name + ': ' + e.error.message : e.message);
  });
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function')
    fail('WebAssembly is not available in this browser');

  Module["onRuntimeInitialized"] = start;
})();
