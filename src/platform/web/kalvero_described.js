// The screen described for a screen reader, placed in the page: the
// program's description (src/described/, through kalvero_library.js) in
// the document's #described, beside the screen and never over it; the
// program's responses and the hint strip's lines spoken through the one
// polite live region, #hints, which stands in the markup from the first
// byte; and the tool button that shows the description as text beside the
// screen for a sighted helper (hidden again, it is still read).
//
// The responses share #hints with the hint strip's lines: what the
// program says in one of its turns (between two of its rests or yields) is
// written there once, its responses first and then the hint lines it
// wrote, so that a screen reader hears it whole and in order; two live
// regions changed at once are read in an order no screen reader promises,
// and one may cut the other short. The hint lines written again unchanged
// with nothing to say before them are not written again (a button held
// over empty space in delete mode rewrites them on every pass); a response
// that repeats the region's text is written with a mark so that it is
// heard again.
(function() {
  'use strict';
  var $ = function(id) { return document.getElementById(id); };
  var said = [], hints = null, turnEnds = false;
  var Mark = '\u00a0';

  // At the end of the program's turn, when its stack has gone back to the
  // browser.
  function endOfTurn() {
    turnEnds = false;
    var region = $('hints');
    var text = said.join(' ');
    if (hints !== null) text = text ? text + '\n' + hints : hints;
    var spoke = said.length > 0;
    said = [];
    hints = null;
    var now = region.textContent;
    if (text === now.replace(new RegExp(Mark + '$'), '')) {
      if (!spoke) return;
      text = now.slice(-1) === Mark ? text : text + Mark;
    }
    region.textContent = text;
  }

  function atTurnsEnd() {
    if (turnEnds) return;
    turnEnds = true;
    Promise.resolve().then(endOfTurn);
  }

  function setText(id, text) {
    var e = $(id);
    if (e.textContent !== text) e.textContent = text;
    return text;
  }

  // A list's items, one a line; the list and its heading stand only where
  // it has any.
  function setList(id, text) {
    var list = $(id);
    var items = text ? text.split('\n') : [];
    var now = Array.prototype.map.call(list.children, function(li) { return li.textContent; });
    if (now.join('\n') !== items.join('\n')) {
      list.textContent = '';
      items.forEach(function(item) {
        var li = document.createElement('li');
        li.textContent = item;
        list.appendChild(li);
      });
    }
    list.parentNode.hidden = items.length === 0;
  }

  Module['kvDescribed'] = {
    describe: function(screen, summary, charges, pointer, lines) {
      setText('described-screen', screen);
      setText('described-summary', summary);
      setList('described-charges', charges);
      $('described-pointer').parentNode.hidden = !setText('described-pointer', pointer);
      setList('described-lines', lines);
    },
    respond: function(text) {
      said.push(text);
      atTurnsEnd();
    },
    announce: function(text) {
      hints = text;
      atTurnsEnd();
    },
  };

  // The button beside the tools: the description as text beside the
  // screen, the picture fitted into the rest of the window.
  function showDescription(shown) {
    var button = $('describe');
    document.body.classList.toggle('described', shown);
    button.setAttribute('aria-pressed', shown ? 'true' : 'false');
    button.title = shown ? 'Скрыть описание экрана (для программы чтения с экрана оно остаётся)'
                         : 'Показать описание экрана текстом рядом с ним';
    if (typeof KV === 'object' && KV.layout) KV.layout();
  }

  (function() {
    var button = $('describe');
    button.addEventListener('mousedown', function(e) { e.preventDefault(); });
    button.addEventListener('click', function() {
      showDescription(button.getAttribute('aria-pressed') !== 'true');
      // The keyboard goes back to the program.
      if (document.activeElement === button) button.blur();
    });
  })();
})();
