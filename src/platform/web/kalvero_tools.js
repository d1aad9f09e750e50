// A teacher's tools around the screen: the field's charges kept in the
// page's address (#charges=x,y,value;...), so that a link or a reload
// brings the same field back; a notice where the address's layout cannot
// be taken; a button that copies the link and one that saves the screen
// as a picture. The layout's grammar and checks are the program's own.
//
// The address's fragment is parameters, name=value, separated by "&": the
// layout is the value of "charges" (its name read without regard to case),
// percent-decoded; any other parameter is kept and ignored. A fragment with
// no "=" at all (a layout pasted after "#") is taken whole as the layout.
(function() {
  'use strict';
  var $ = function(id) { return document.getElementById(id); };
  var Prefix = 'charges=';
  var started = null;  // the layout the program was started with
  var kept = null;     // the layout the address was last given

  function fragment() { return location.hash.replace(/^#/, ''); }
  function isLayout(part) { return part.slice(0, Prefix.length).toLowerCase() === Prefix; }
  function decoded(text) {
    try { return decodeURIComponent(text); } catch (e) { return text; }
  }

  function addressLayout() {
    var text = fragment();
    if (text.indexOf('=') < 0) return decoded(text);
    var parts = text.split('&');
    for (var i = 0; i < parts.length; ++i)
      if (isLayout(parts[i])) return decoded(parts[i].slice(Prefix.length));
    return '';
  }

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

  function showNotice(reason) {
    $('layout-notice-text').textContent = 'Ссылка не прочитана: ' + reason + '. Поле открыто без зарядов.';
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

  // The picture can be saved while the program shows its screen: not before
  // its first frame, nor after its end, when the page shows the text
  // screen; the button's label says why.
  function canSave(yes, why) {
    var button = $('save-picture');
    button.disabled = !yes;
    button.title = yes ? 'Сохранить рисунок экрана (PNG, 640×480)' : 'Сохранить рисунок нельзя: ' + why;
    button.setAttribute('aria-label', yes ? 'Сохранить рисунок' : 'Сохранить рисунок нельзя: ' + why);
  }

  // The screen as the program shows it, one pixel a screen pixel, without
  // the pointer (which is drawn apart, over it).
  function savePicture(e) {
    var button = e.currentTarget;
    backToProgram(button);
    var name = 'kalvero-' + timeStamp(new Date()) + '.png';
    $('screen').toBlob(function(blob) {
      if (!blob) return;
      var a = document.createElement('a');
      a.href = URL.createObjectURL(blob);
      a.download = name;
      document.body.appendChild(a);
      a.click();
      a.remove();
      setTimeout(function() { URL.revokeObjectURL(a.href); }, 60000);
      flash(button, 'Рисунок сохранён: ' + name);
    }, 'image/png');
  }

  // The program's side (kalvero_library.js).
  Module['kvLayout'] = {
    starting: function() {
      started = addressLayout();
      return started;
    },
    refused: showNotice,
    keep: function(layout) {
      kept = layout;
      var address = addressFor(layout);
      if (address !== location.pathname + location.search + location.hash)
        history.replaceState(history.state, '', address);
      if (layout) hideNotice();
    },
  };

  Module['kvScreen'] = {
    shown: function() { canSave(true); },
    ended: function() { canSave(false, 'программа завершилась'); },
  };

  // Keys typed into the tools are theirs, not the program's; so is a key
  // that one of them has taken.
  Module['kvOwnsKey'] = function(e) {
    var t = e.target;
    if (e.kvTaken) return true;
    if (t && t.closest && t.closest('#link-box')) return !$('link-box').hidden;
    return !!(t && t.closest && t.closest('#tools, #layout-notice'));
  };

  // The page's elements stand before its script.
  (function() {
    ['copy-link', 'save-picture', 'fullscreen', 'layout-notice-close'].forEach(function(id) {
      // A click takes no focus from the program; the keyboard can still
      // reach the buttons with Tab.
      $(id).addEventListener('mousedown', function(e) { e.preventDefault(); });
    });
    $('copy-link').addEventListener('click', copyLink);
    $('save-picture').addEventListener('click', savePicture);
    $('layout-notice-close').addEventListener('click', function(e) {
      hideNotice();
      backToProgram(e.currentTarget);
    });
    $('link-field').addEventListener('keydown', function(e) {
      if (e.key === 'Escape' || e.key === 'Enter') {
        e.kvTaken = true;
        hideLinkBox();
      } else if (!keyForTheField(e)) {
        hideLinkBox();
      }
    });
    // A click on the screen is the program's, and so is the keyboard then.
    $('frame').addEventListener('pointerdown', hideLinkBox, true);
    canSave(false, 'экран ещё не показан');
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
