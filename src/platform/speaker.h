// The PC speaker: a square-wave tone until ToneOff. 18 Hz or less starts
// nothing.
#pragma once

void ToneOn(unsigned hertz);
void ToneOff();
