#include "platform/mouse_driver.h"

#include <algorithm>
#include <cstring>

#include "platform/description.h"
#include "platform/machine/backend.h"
#include "platform/machine/machine.h"

namespace {

// The driver's own pointer after a reset: an arrow with its hot spot at the
// tip. The program installs its own shapes before it shows the pointer.
constexpr uint16_t ResetArrow[32] = {
    0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF, 0x00FF, 0x007F, 0x003F, 0x001F, 0x01FF,
    0x10FF, 0x30FF, 0xF87F, 0xF87F, 0xFC7F, 0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00,
    0x7E00, 0x7F00, 0x7F80, 0x7C00, 0x6C00, 0x4600, 0x0600, 0x0300, 0x0300, 0x0000};

int Clamp(int v, int lo, int hi) { return std::max(lo, std::min(v, hi)); }

}  // namespace

void MouseDriverCall(DriverRegisters& r) {
  PointerState& p = TheMachine.pointer;
  switch (r.AX) {
    case 0:
      if (!BackendOpenPointer()) {
        p.present = false;
        r.AX = 0;
        return;
      }
      p.present = true;
      p.level = -1;
      p.x = ScreenWidth / 2;
      p.y = ScreenHeight / 2;
      std::memcpy(p.shape, ResetArrow, sizeof p.shape);
      p.hotX = p.hotY = 0;
      ++p.shapeSerial;
      r.AX = 0xFFFF;
      r.BX = 2;
      return;
    case 1:
      ++TheMachine.activity.calls;
      if (p.present && p.level < 0) ++p.level;
      return;
    case 2:
      ++TheMachine.activity.calls;
      if (p.present) --p.level;
      return;
    case 3:
      RespondBeforePoll(false);
      BackendPoll(PollKind::MouseRead);
      RespondAtPoll();
      r.CX = uint16_t(p.x);
      r.DX = uint16_t(p.y);
      r.BX = p.present ? p.buttons : 0;
      return;
    case 4:
      if (!p.present) return;
      p.x = Clamp(int16_t(r.CX), 0, ScreenWidth - 1);
      p.y = Clamp(int16_t(r.DX), 0, ScreenHeight - 1);
      BackendWarpPointer(p.x, p.y);
      return;
    case 9:
      ++TheMachine.activity.calls;
      if (!p.present || !r.Shape) return;
      std::memcpy(p.shape, r.Shape, sizeof p.shape);
      p.hotX = int16_t(r.BX);
      p.hotY = int16_t(r.CX);
      ++p.shapeSerial;
      return;
    default:
      return;
  }
}
