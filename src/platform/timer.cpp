#include "platform/timer.h"

#include "platform/backend.h"

uint64_t ClockMilliseconds() { return BackendClockMs(); }

void Delay(unsigned ms) {
  if (ms > 0) BackendDelay(ms);
}
