// A teacher's tools around the screen: the field's charges kept in the
// page's address (#charges=x,y,value;...), so that a link or a reload
// brings the same field back; a notice where the address's layout cannot
// be taken; a button that copies the link and one that saves the screen
// as a picture. The layout's grammar and checks are the program's own.
(function() {
  'use strict';
  var $ = function(id) { return document.getElementById(id); };
  var Prefix = 'charges=';
  var kept = null;  // the layout the address was last given

  // What the address carries after "#charges=", percent-decoded; any other
  // fragment is handed on whole, for the program to refuse.
  function addressLayout() {
    var text = location.hash.replace(/^#/, '');
    if (text.indexOf(Prefix) === 0) text = text.slice(Prefix.length);
    try { return decodeURIComponent(text); } catch (e) { return text; }
  }

  // The page's address with a layout in it; none without charges.
  function addressFor(layout) {
    return location.pathname + location.search + (layout ? '#' + Prefix + layout : '');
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
    starting: addressLayout,
    refused: showNotice,
    keep: function(layout) {
      kept = layout;
      var address = addressFor(layout);
      if (address !== location.pathname + location.search + location.hash)
        history.replaceState(history.state, '', address);
      if (layout) hideNotice();
    },
  };

  // Keys typed into the tools are theirs, not the program's.
  Module['kvOwnsKey'] = function(e) {
    var t = e.target;
    return !!(t && t.closest && t.closest('#tools, #link-box, #layout-notice'));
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
      if (e.key === 'Escape' || e.key === 'Enter') hideLinkBox();
    });
    $('link-field').addEventListener('blur', function() { setTimeout(hideLinkBox, 0); });
    ['tools', 'layout-notice'].forEach(function(id) {
      $(id).addEventListener('keydown', function(e) { if (e.key === 'Escape') backToProgram($(id)); });
    });
  })();

  // A link to another layout opened in this page (the address's fragment
  // edited, or a link followed) opens it as a new page would.
  window.addEventListener('hashchange', function() {
    if (kept !== null && addressLayout() !== kept) location.reload();
  });
})();
