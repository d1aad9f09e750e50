#include "platform/timer.h"

#include "platform/machine/backend.h"

uint64_t ClockMilliseconds() { return BackendClockMs(); }

void Delay(unsigned ms) {
  if (ms > 0) BackendDelay(ms);
}
