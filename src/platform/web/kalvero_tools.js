// A teacher's tools around the screen: the field's charges kept in the
// page's address (#charges=x,y,value;...), so that a link or a reload
// brings the same field back; a notice where the address's layout cannot
// be taken; a button that copies the link, two that save the screen's
// pictures (the screen as it is, and the ink picture for printing, both
// made by the program with the layout in them), and one that opens a
// saved picture, which may also be dropped on the page, as its link would
// open; the page printed as the ink picture with the link under it. The
// layout's grammar and checks, and the pictures, are the program's own.
// And the keyboard kept the program's: a click or a tap on the screen
// gives it the keyboard, in a frame of another page too, and every
// control gives it back once used.
//
// The address's fragment is parameters, name=value, separated by "&": the
// layout is the value of "charges", read by the program's rule
// (layout_fragment.h); any other parameter is kept and ignored.
(function() {
  'use strict';
  var $ = function(id) { return document.getElementById(id); };
  var Prefix = 'charges=';
  var started = null;  // the layout the program was started with
  var kept = null;     // the layout the address was last given
  var screenShown = false;  // the program has shown its first frame

  function fragment() { return location.hash.replace(/^#/, ''); }
  function isLayout(part) { return part.slice(0, Prefix.length).toLowerCase() === Prefix; }

  // What the program says of a text handed to it.
  function asked(text, call) {
    var size = lengthBytesUTF8(text) + 1;
    var at = _kv_text_room(size);
    stringToUTF8(text, at, size);
    return UTF8ToString(call(at));
  }

  function addressLayout() { return asked(fragment(), _kv_fragment_layout); }

  // The page's address with a layout in it, the fragment's other
  // parameters kept where they were; no layout without charges.
  function addressFor(layout) {
    var text = fragment();
    var parts = text.indexOf('=') < 0 ? [] : text.split('&');
    var out = [], placed = false;
    parts.forEach(function(part) {
      if (!isLayout(part)) return out.push(part);
      if (!placed && layout) out.push(Prefix + layout);
      placed = true;
    });
    if (!placed && layout) out.push(Prefix + layout);
    return location.pathname + location.search + (out.length ? '#' + out.join('&') : '');
  }

  function showNotice(text) {
    $('layout-notice-text').textContent = text;
    $('layout-notice').hidden = false;
  }

  function hideNotice() { $('layout-notice').hidden = true; }

  // The keyboard goes back to the program after a control was used.
  function backToProgram(control) {
    if (document.activeElement === control || control.contains(document.activeElement)) document.activeElement.blur();
  }

  function hideLinkBox() {
    var box = $('link-box');
    if (box.hidden) return;
    box.hidden = true;
    backToProgram(box);
  }

  // Keys that stay the link's field's while it is open: copying and
  // selecting by hand, and moving the focus on. Every other key is the
  // program's, and puts the link away first.
  function keyForTheField(e) {
    if (e.ctrlKey || e.metaKey || e.key === 'Tab') return true;
    if (['Shift', 'Control', 'Meta', 'Alt', 'AltGraph', 'CapsLock', 'ContextMenu'].indexOf(e.key) >= 0) return true;
    return e.shiftKey && /^(Arrow|Home$|End$)/.test(e.key);
  }

  // Where the browser will not let the page write to the clipboard (no
  // permission, an older browser, a page that is not a secure context),
  // the link stands selected in a field, to be copied by hand.
  function showLinkBox(link) {
    var box = $('link-box'), field = $('link-field');
    field.value = link;
    box.hidden = false;
    field.focus();
    field.select();
  }

  function flash(button, text) {
    var title = button.dataset.title || (button.dataset.title = button.title);
    button.title = text;
    button.classList.add('done');
    setTimeout(function() {
      button.title = title;
      button.classList.remove('done');
    }, 1500);
  }

  function copyLink(e) {
    var button = e.currentTarget;
    var link = location.href;
    backToProgram(button);
    var fallback = function() { showLinkBox(link); };
    if (!navigator.clipboard || !navigator.clipboard.writeText) return fallback();
    navigator.clipboard.writeText(link).then(function() {
      hideLinkBox();
      flash(button, 'Ссылка скопирована');
    }, fallback);
  }

  function timeStamp(d) {
    var two = function(n) { return (n < 10 ? '0' : '') + n; };
    return d.getFullYear() + '-' + two(d.getMonth() + 1) + '-' + two(d.getDate()) + '-' +
           two(d.getHours()) + two(d.getMinutes()) + two(d.getSeconds());
  }

  // The pictures can be saved while the program shows its screen: not
  // before its first frame, nor after its end, when the page shows the
  // text screen; the buttons' labels say why.
  var Pictures = {
    'save-picture': { kind: 0, title: 'Сохранить рисунок экрана (PNG, 1920×1440)', label: 'Сохранить рисунок',
                      no: 'Сохранить рисунок нельзя: ' },
    'save-print': { kind: 1, title: 'Сохранить рисунок для печати: белый фон, тёмные линии (PNG, 1920×1440)',
                    label: 'Сохранить рисунок для печати', no: 'Сохранить рисунок для печати нельзя: ' },
  };
  function canSave(yes, why) {
    Object.keys(Pictures).forEach(function(id) {
      var button = $(id), p = Pictures[id];
      button.disabled = !yes;
      button.title = yes ? p.title : p.no + why;
      button.setAttribute('aria-label', yes ? p.label : p.no + why);
    });
  }

  // A picture's PNG file, made by the program: its bytes, copied out of its
  // memory, and its name.
  function pictureFile(kind) {
    var at = _kv_make_picture(kind);
    var data = HEAPU8.slice(at, at + _kv_made_size());
    var name = asked(timeStamp(new Date()), function(stamp) { return _kv_picture_name(kind, stamp); });
    return { data: data, name: name };
  }

  // An iPad's home-screen app (navigator.standalone, which only iOS's
  // Safari has) saves no download: a link to the picture there opens it in
  // a view with no way back to the program. There the picture goes to the
  // share sheet, whose "Save Image" puts it in the Photos; where the sheet
  // takes no files (before iPadOS 15) or fails, the picture stands in a
  // view of the page's own, to be kept with a long press, with a button
  // back to the program.
  function savesNoDownloads() { return navigator.standalone === true; }

  function dataUrl(data) {
    var text = '';
    for (var i = 0; i < data.length; i += 0x8000) text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    return 'data:image/png;base64,' + btoa(text);
  }

  function sharePicture(button, data, name) {
    // Made at once, in the click: Safari shares only within the user's gesture.
    var url = dataUrl(data);
    var shared = { files: [new File([data], name, { type: 'image/png' })] };
    if (!navigator.share || !navigator.canShare || !navigator.canShare(shared)) return showPictureView(url);
    navigator.share(shared).then(function() { flash(button, 'Рисунок сохранён: ' + name); }, function(e) {
      // The sheet closed by the user is no failure.
      if (!e || e.name !== 'AbortError') showPictureView(url);
    });
  }

  function showPictureView(url) {
    var view = $('picture-view');
    var image = view.querySelector('img');
    if (!image) {
      image = document.createElement('img');
      image.alt = 'Рисунок экрана программы';
      image.width = 640;
      image.height = 480;
      view.insertBefore(image, $('picture-view-close'));
    }
    image.src = url;
    view.hidden = false;
    $('picture-view-close').focus();
  }

  function hidePictureView() {
    var view = $('picture-view');
    if (view.hidden) return;
    view.hidden = true;
    backToProgram(view);
  }

  // The screen as the program shows it, or its ink picture, each screen
  // pixel a square of 3x3, without the pointer, the field's layout in the
  // file.
  function savePicture(e) {
    var button = e.currentTarget;
    backToProgram(button);
    var file = pictureFile(Pictures[button.id].kind);
    if (savesNoDownloads()) return sharePicture(button, file.data, file.name);
    var a = document.createElement('a');
    a.href = URL.createObjectURL(new Blob([file.data], { type: 'image/png' }));
    a.download = file.name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function() { URL.revokeObjectURL(a.href); }, 60000);
    flash(button, 'Рисунок сохранён: ' + file.name);
  }

  // A saved picture opened, chosen or dropped, at any moment: the program
  // reads its layout and checks it as a link's, and the page then opens it
  // as the link would; a file it refuses changes nothing on the field.
  function refusePicture(reason) { showNotice('Рисунок не открыт: ' + reason + '. Поле не изменилось.'); }

  function openPicture(file) {
    if (!file) return;
    if (!screenShown) return refusePicture('программа ещё не запустилась');
    if (!_kv_picture_buffer(file.size)) return refusePicture(UTF8ToString(_kv_opened_text()));
    var reader = new FileReader();
    reader.onerror = function() { refusePicture('файл не прочитан'); };
    reader.onload = function() {
      var bytes = new Uint8Array(reader.result);
      var at = _kv_picture_buffer(bytes.length);
      if (!at) return refusePicture(UTF8ToString(_kv_opened_text()));
      HEAPU8.set(bytes, at);
      var taken = _kv_open_picture();
      var text = UTF8ToString(_kv_opened_text());
      if (!taken) return refusePicture(text);
      hideNotice();
      var address = addressFor(text);
      if (address !== location.pathname + location.search + location.hash) location.assign(address);
    };
    reader.readAsArrayBuffer(file);
  }

  function hasFiles(e) {
    var types = e.dataTransfer && e.dataTransfer.types;
    return !!types && Array.prototype.indexOf.call(types, 'Files') >= 0;
  }

  // The page printed: the ink picture as large as the page allows, each
  // screen pixel a square of 3x3, and the link under it (the print style
  // in the page's markup shows nothing else).
  function preparePrint() {
    if (!screenShown) return;
    var at = _kv_ink_screen();
    var screen = document.createElement('canvas');
    screen.width = 640;
    screen.height = 480;
    screen.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(HEAPU8.buffer, at, 640 * 480 * 4).slice(),
                                                       640, 480), 0, 0);
    var canvas = $('print-picture');
    canvas.width = 1920;
    canvas.height = 1440;
    var context = canvas.getContext('2d', { alpha: false });
    context.imageSmoothingEnabled = false;
    context.drawImage(screen, 0, 0, 1920, 1440);
    $('print-link').textContent = location.href;
  }

  function afterPrint() {
    $('print-picture').width = $('print-picture').height = 0;
  }

  // The program's side (kalvero_library.js).
  Module['kvLayout'] = {
    starting: function() {
      started = addressLayout();
      return started;
    },
    refused: function(reason) { showNotice('Ссылка не прочитана: ' + reason + '. Поле открыто без зарядов.'); },
    keep: function(layout) {
      kept = layout;
      var address = addressFor(layout);
      if (address !== location.pathname + location.search + location.hash)
        history.replaceState(history.state, '', address);
      if (layout) hideNotice();
    },
  };

  Module['kvScreen'] = {
    shown: function() {
      screenShown = true;
      canSave(true);
    },
    ended: function() { canSave(false, 'программа завершилась'); },
  };

  // Keys typed into the tools are theirs, not the program's; so is a key
  // that one of them has taken, and every key while the picture's view
  // covers the screen.
  Module['kvOwnsKey'] = function(e) {
    var t = e.target;
    if (e.kvTaken || !$('picture-view').hidden) return true;
    // Ctrl+P (Cmd+P) prints the page, as in every page.
    if ((e.ctrlKey || e.metaKey) && !e.altKey && e.code === 'KeyP') return true;
    if (t && t.closest && t.closest('#link-box')) return !$('link-box').hidden;
    return !!(t && t.closest && t.closest('#tools, #layout-notice'));
  };

  // A click or a tap on the screen: the page's focus leaves the controls
  // around it, and a page in a frame of another (a learning platform's)
  // takes the keyboard from the page around it, which the screen's own
  // handling of the press would keep from it. What has the focus on the
  // screen itself (the button that starts the program again) keeps it.
  function keysToProgram() {
    hideLinkBox();
    var active = document.activeElement;
    if (active && active !== document.body && !$('frame').contains(active)) active.blur();
    window.focus();
  }

  // The page's elements stand before its script.
  (function() {
    ['copy-link', 'save-picture', 'save-print', 'open-picture', 'fullscreen', 'layout-notice-close',
     'picture-view-close'].forEach(function(id) {
      // A click takes no focus from the program; the keyboard can still
      // reach the buttons with Tab.
      $(id).addEventListener('mousedown', function(e) { e.preventDefault(); });
    });
    $('copy-link').addEventListener('click', copyLink);
    $('save-picture').addEventListener('click', savePicture);
    $('save-print').addEventListener('click', savePicture);
    $('open-picture').addEventListener('click', function(e) {
      backToProgram(e.currentTarget);
      $('open-file').value = '';
      $('open-file').click();
    });
    $('open-file').addEventListener('change', function(e) { openPicture(e.target.files && e.target.files[0]); });
    // A file dropped anywhere on the page; nothing else dropped is taken.
    document.addEventListener('dragover', function(e) {
      if (!hasFiles(e)) return;
      e.preventDefault();
      e.dataTransfer.dropEffect = 'copy';
    });
    document.addEventListener('drop', function(e) {
      if (!hasFiles(e)) return;
      e.preventDefault();
      openPicture(e.dataTransfer.files[0]);
    });
    window.addEventListener('beforeprint', preparePrint);
    window.addEventListener('afterprint', afterPrint);
    $('fullscreen').addEventListener('click', function(e) { backToProgram(e.currentTarget); });
    // In a frame that is not allowed the full screen, the button says so.
    if (document.fullscreenEnabled === false) {
      var why = 'Во весь экран нельзя: страница открыта в рамке другой страницы';
      $('fullscreen').disabled = true;
      $('fullscreen').title = why;
      $('fullscreen').setAttribute('aria-label', why);
    }
    $('layout-notice-close').addEventListener('click', function(e) {
      hideNotice();
      backToProgram(e.currentTarget);
    });
    $('picture-view-close').addEventListener('click', hidePictureView);
    document.addEventListener('keydown', function(e) {
      if (e.key !== 'Escape' || $('picture-view').hidden) return;
      e.kvTaken = true;
      hidePictureView();
    }, true);
    $('link-field').addEventListener('keydown', function(e) {
      if (e.key === 'Escape' || e.key === 'Enter') {
        e.kvTaken = true;
        hideLinkBox();
      } else if (!keyForTheField(e)) {
        hideLinkBox();
      }
    });
    // A click on the screen is the program's, and so is the keyboard then
    // (a tap's press may not take the focus; its release may).
    $('frame').addEventListener('pointerdown', keysToProgram, true);
    $('frame').addEventListener('pointerup', keysToProgram, true);
    $('link-field').addEventListener('blur', function() { setTimeout(hideLinkBox, 0); });
    ['tools', 'layout-notice'].forEach(function(id) {
      $(id).addEventListener('keydown', function(e) { if (e.key === 'Escape') backToProgram($(id)); });
    });
  })();

  // A link to another layout opened in this page (the address's fragment
  // edited, or a link followed), at any moment, opening screen included,
  // opens it as a new page would.
  window.addEventListener('hashchange', function() {
    var current = kept !== null ? kept : started;
    if (current !== null && addressLayout() !== current) location.reload();
  });
})();
