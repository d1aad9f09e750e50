// The mouse, a finger on a touch screen, and the page losing focus. The
// page maps its pointer events to screen pixels and calls these.
#include <emscripten.h>

#include "platform/machine/button_latch.h"
#include "platform/web/web_internal.h"

namespace web {

namespace {

bool inputCame = false;

}  // namespace

void NoteInput() { inputCame = true; }

bool TakeInputCame() {
  bool came = inputCame;
  inputCame = false;
  return came;
}

}  // namespace web

using namespace web;

extern "C" {

// The user's mouse or finger is over screen pixel (x, y).
EMSCRIPTEN_KEEPALIVE void kv_pointer_move(int x, int y) {
  NoteInput();
  PointerMoved(x, y);
}

// button 1 left, 2 right.
EMSCRIPTEN_KEEPALIVE void kv_pointer_button(int button, int pressed) {
  NoteInput();
  LatchButton(uint16_t(button & 3), pressed != 0, NowUs());
}

// The page lost focus or went out of sight: the releases go elsewhere.
EMSCRIPTEN_KEEPALIVE void kv_focus_lost() {
  NoteInput();
  InputFocusLost(NowUs());
}

// The page went out of sight (hidden 1) or came back (0).
EMSCRIPTEN_KEEPALIVE void kv_hidden(int hidden) {
  NoteInput();
  HostHidden(hidden != 0);
}

}
