// Quick clicks, for the backends that take the mouse's buttons from events.
// A quick click or a tap can bring its press and release before the program
// has read the mouse: the button then stays down until the program has read
// the mouse once, so that the click is seen as a slower one is. Not for
// long: a click made while the program reads no mouse (a line being traced)
// is gone by the time it looks again, as a slower click would be.
#pragma once
#include <cstdint>

// A button (1 left, 2 right) pressed or let go at nowUs.
void LatchButton(uint16_t bit, bool pressed, uint64_t nowUs);
// Before a read of the mouse: lets go of the buttons held back for presses
// now seen, or held back too long.
void ReleaseLatchedButtons(uint64_t nowUs);
// The program has read the buttons.
void NoteButtonsRead();
