// The program's own state: every global record it keeps. Each lives for the
// whole run, as the program's design has it, in the part that owns it:
//   ChargeTable  field/charge_table.h      the charges on the field
//   HostLayout   shell/host_layout_sync.h  the charges the host was last told of
//   MainMenu     ui/menu.h                 the menu bar, its highlight kept
//                                          from one opening to the next
//   MouseState   ui/mouse.h                the mouse driver's register record
//   ShiftState   ui/pointer_rules.h        the shift flags read with the last key
//   Pen          splash/stroke_pen.h       the stroke font's pen
//   the screen described for a screen reader: the record of src/described/,
//                ResetDescription() in described/described.h
// The emulated machine's state is listed in platform/machine/machine.h.
#pragma once

// Puts every record back as a new process has it, so that a second run in
// one process (the headless machine's) starts as the first one did.
void ResetProgramState();
