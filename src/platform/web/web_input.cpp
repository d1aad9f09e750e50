// The mouse, the hand on a touch screen, and the page losing focus. The
// page maps its pointer events to screen pixels and calls these.
#include <emscripten.h>

#include "platform/web/web_internal.h"

namespace web {

namespace {

bool news = false;

// A quick click or a tap brings its press and release before the program
// has read the mouse: the button then stays down until the program has
// read the mouse once, so that the click is seen as a slower one is. Not
// for long: a click made while the program reads no mouse (a line being
// traced) is gone by the time it looks again, as a slower click would be.
constexpr uint64_t ClickHeldAtMostUs = 100000;

struct ButtonLatch {
  uint16_t unread = 0;      // pressed since the program last read the mouse
  uint16_t releaseDue = 0;  // let go before the program saw them down
  uint64_t releasedUs = 0;  // the last such release
} latch;

void SetButton(uint16_t bit, bool pressed) {
  uint16_t& b = TheMachine.pointer.buttons;
  if (pressed) {
    b = uint16_t(b | bit);
    latch.unread = uint16_t(latch.unread | bit);
    latch.releaseDue = uint16_t(latch.releaseDue & ~bit);
  } else if (latch.unread & bit) {
    latch.releaseDue = uint16_t(latch.releaseDue | bit);
    latch.releasedUs = NowUs();
  } else {
    b = uint16_t(b & ~bit);
  }
}

}  // namespace

void NoteInput() { news = true; }

bool TakeNews() {
  bool had = news;
  news = false;
  return had;
}

void ReleaseHeldButtons() {
  if (!latch.releaseDue) return;
  uint16_t due = NowUs() - latch.releasedUs > ClickHeldAtMostUs ? latch.releaseDue
                                                                   : uint16_t(latch.releaseDue & ~latch.unread);
  TheMachine.pointer.buttons = uint16_t(TheMachine.pointer.buttons & ~due);
  latch.releaseDue = uint16_t(latch.releaseDue & ~due);
  latch.unread = uint16_t(latch.unread & ~due);
}

void NoteMouseRead() { latch.unread = 0; }

}  // namespace web

using namespace web;

extern "C" {

// The hand is over screen pixel (x, y).
EMSCRIPTEN_KEEPALIVE void kv_pointer_move(int x, int y) {
  NoteInput();
  PointerState& p = TheMachine.pointer;
  p.x = x < 0 ? 0 : x >= ScreenWidth ? ScreenWidth - 1 : x;
  p.y = y < 0 ? 0 : y >= ScreenHeight ? ScreenHeight - 1 : y;
}

// button 1 left, 2 right.
EMSCRIPTEN_KEEPALIVE void kv_pointer_button(int button, int pressed) {
  NoteInput();
  SetButton(uint16_t(button & 3), pressed != 0);
}

// The page lost focus or went out of sight: the releases go elsewhere.
EMSCRIPTEN_KEEPALIVE void kv_focus_lost() {
  NoteInput();
  ForgetKeys();
  TheMachine.pointer.buttons = 0;
  latch = {};
}

}
