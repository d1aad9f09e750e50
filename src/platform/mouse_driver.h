// The mouse driver, reached like the PC's interrupt 33h: a register record
// goes in, the driver acts on the function number in AX and writes its
// results back into the record.
#pragma once
#include <cstdint>

struct DriverRegisters {
  uint16_t AX, BX, CX, DX, BP, SI, DI, DS, ES, Flags;
  // A 16-bit ES:DX pair cannot hold an address here, so function 9 takes
  // the pointer shape (32 words: screen mask rows, then cursor mask rows)
  // from this field.
  const uint16_t* Shape;
};

// Functions: 0 reset (AX 0 afterwards when no pointing device exists,
// else AX FFFFh and BX the button count; the pointer is hidden), 1 show,
// 2 hide (they nest: a show never raises the level above visible),
// 3 read (CX x, DX y, BX buttons: bit 0 left, bit 1 right), 4 move to
// (CX, DX), 9 install the shape with hot spot (BX, CX).
void MouseDriverCall(DriverRegisters& registers);
