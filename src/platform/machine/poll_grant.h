// Polls granted by time and served in bursts. A waiting program polls the
// mouse and the keyboard without pause, and some of its loops count their
// polls (the value editor's caret changes colour every 500). Every backend
// grants it one poll a millisecond of elapsed time, as a DOS machine gave
// about that many, but serves them in bursts: a poll that finds no input
// come and is not owed rests (sleeps until input comes, or LongestRestUs
// at most), and the polls owed for the time rested then run back to back.
// The count keeps pace with the clock while the host wakes only a few
// times a second. Work the user watches (a trace) polls busily: it never
// rests, and looks at the host only about once a millisecond.
#pragma once
#include <cstdint>

#include "platform/machine/backend.h"

constexpr uint64_t PollPeriodUs = 1000;
// How late a change that the program counts polls for can reach the screen,
// and so how often a waiting program wakes with nothing to do.
constexpr uint64_t LongestRestUs = 100000;

// A waiting poll of the given kind at nowUs; inputCame says whether input
// was taken in for it. Input that came since the program last looked
// counts too: for an idle poll (a look for a key), a key queued since the
// last one; for a poll that the pointer is read after, a pointer moved or
// pressed since the last such read. Gives the moment until which the
// backend rests before the poll returns (ending the rest early when input
// comes); a moment not after nowUs means the poll returns at once, as an
// owed poll does.
uint64_t GrantWaitingPoll(uint64_t nowUs, PollKind kind, bool inputCame);
// The program spent time otherwise than in waiting polls (work the user
// watches, a delay, a blocking read): polls are owed from now on, not for
// that time.
void RestartPollGrant(uint64_t nowUs);

// How a backend takes in its host's input, for the rule that serves every
// poll. The backends whose input comes as events (the desktop, the browser)
// and the headless machine's script on its virtual clock all serve their
// polls through it.
struct EventPolls {
  uint64_t (*nowUs)();
  // Takes in the input that has come; with restUntilUs still ahead and
  // none come, rests until then or until input comes, and takes that in.
  // True when any came.
  bool (*pump)(uint64_t restUntilUs);
  // A busy poll's look at the host at nowUs: takes in what has come,
  // without resting.
  void (*pumpBusy)(uint64_t nowUs);
  // The most busy polls between two looks at the clock. A host's clock
  // costs more than a step of the watched work, so a busy poll looks only
  // every so many calls, their number following the caller's pace so that
  // it looks about once a millisecond. 1 for a clock that costs nothing
  // (the headless machine's), so that every busy poll is served.
  int longestBusyStride;
};
// Serves a poll: a busy one looks at the host now and then, a waiting one
// takes in what came and rests as the grant allows, a blocking one rests
// until input comes; around a read of the mouse, quick clicks are held for
// it (button_latch.h).
void ServeEventPoll(PollKind kind, const EventPolls& backend);
