// The keyboard service: a queue of typed keys in the PC's codes. An
// ordinary key reads as one code; an extended key reads as 0 and then its
// scan code.
#pragma once
#include <cstdint>

constexpr uint8_t KeyBackspace = 8;
constexpr uint8_t KeyEnter = 13;
constexpr uint8_t KeyEscape = 27;
constexpr uint8_t KeySpace = 32;
constexpr uint8_t KeyExtended = 0;

constexpr uint8_t ScanUp = 0x48;
constexpr uint8_t ScanLeft = 0x4B;
constexpr uint8_t ScanRight = 0x4D;
constexpr uint8_t ScanDown = 0x50;
constexpr uint8_t ScanF10 = 0x44;
constexpr uint8_t ScanAltX = 0x2D;

constexpr uint8_t ShiftRight = 0x01;
constexpr uint8_t ShiftLeft = 0x02;

// A poll of a waiting program: consumes nothing; true also while the
// second code of an extended key waits. When nothing has happened since
// the last poll it rests briefly, so that a program waiting for the user
// does not burn the processor.
bool KeyWaiting();
// The same answer for work the user is watching: it never rests.
bool KeyWaitingBusy();
// Waits for a key when none is queued.
uint8_t ReadKey();
// Bit 0 the right Shift key, bit 1 the left one.
uint8_t ShiftFlags();
// The typematic setting: delay code 0..3 (250..1000 ms), rate code 0..31
// (30 down to 2 keys a second).
void SetKeyboardRepeat(int delayCode, int rateCode);
