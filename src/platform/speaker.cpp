#include "platform/speaker.h"

#include "platform/machine/backend.h"

void ToneOn(unsigned hertz) {
  if (hertz > 18) BackendTone(hertz);
}

void ToneOff() { BackendTone(0); }
