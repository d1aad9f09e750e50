#include "shell/program_state.h"

#include "described/described.h"
#include "field/charge_table.h"
#include "shell/host_layout_sync.h"
#include "splash/stroke_pen.h"
#include "ui/menu.h"
#include "ui/mouse.h"
#include "ui/pointer_rules.h"

void ResetProgramState() {
  ChargeTable = ChargeTableRecord{};
  HostLayout = ChargeTableRecord{};
  MainMenu = Menu{};
  MouseState = DriverRegisters{};
  ShiftState = 0;
  Pen = StrokePen{};
  ResetDescription();
}
