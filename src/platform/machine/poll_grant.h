// Polls granted by time and served in bursts. A waiting program polls the
// mouse and the keyboard without pause, and some of its loops count their
// polls (the value editor's caret changes colour every 500). Every backend
// grants it one poll a millisecond of elapsed time, as a DOS machine gave
// about that many, but serves them in bursts: a poll that finds nothing new
// and is not owed rests until input comes or at most LongestRestUs, and the
// polls owed for the time rested then run back to back. The count keeps
// pace with the clock while the host wakes only a few times a second.
#pragma once
#include <cstdint>

#include "platform/machine/backend.h"

constexpr uint64_t PollPeriodUs = 1000;
// How late a change that the program counts polls for can reach the screen,
// and so how often a waiting program wakes with nothing to do.
constexpr uint64_t LongestRestUs = 100000;

// A waiting poll of the given kind at nowUs; news says whether input was
// taken in since the last poll. Input that came since the program last
// looked counts as news too: for an idle poll (a look for a key), a key
// queued since the last one; for a poll that the pointer is read after, a
// pointer moved or pressed since the last such read. Gives the moment until which the backend rests before the poll
// returns (ending the rest early when input comes); a moment not after
// nowUs means the poll returns at once.
uint64_t GrantWaitingPoll(uint64_t nowUs, PollKind kind, bool news);
// The program spent time otherwise than in waiting polls (work the user
// watches, a delay, a blocking read): polls are owed from now on, not for
// that time.
void RestartPollGrant(uint64_t nowUs);
// Forgets all of it, for a machine started afresh.
void ResetPollGrant();

// What a backend that takes its input from events gives the rule to serve
// its polls with.
struct EventPolls {
  uint64_t (*nowUs)();
  // Takes in what has come; with untilUs still ahead, rests until then or
  // until input comes. True when anything came in.
  bool (*round)(uint64_t untilUs);
};
// Serves a poll that may rest (not a busy one, which the backend serves
// itself, on the hot path of work the user watches): a waiting poll takes
// in what came and rests as the grant allows, a blocking one rests until
// input comes; around a read of the mouse, quick clicks are held for it.
void ServeEventPoll(PollKind kind, const EventPolls& backend);
