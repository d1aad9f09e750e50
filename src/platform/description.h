// The screen described in words, for a screen reader: the description that
// stands beside the screen (which screen is up with a summary, the
// charges, the pointer, the lines traced), and the short responses a
// screen reader speaks to what the user just did. The words are the
// program's (src/described/); the host places them: the page in its
// document and its live region, the headless machine keeps them for the
// tests, the desktop has nowhere to put them yet. UTF-8.
#pragma once
#include <string>
#include <string_view>

struct ScreenDescription {
  std::string screen;   // which screen is up, as a heading
  std::string summary;  // what it shows, in a few sentences
  std::string charges;  // one charge a line, in the order placed
  std::string pointer;  // where the pointer is and what is there
  std::string lines;    // one traced line a line
  bool operator==(const ScreenDescription&) const = default;
};

// The description as the screen is now.
void Describe(const ScreenDescription& description);

// A response to what the user just did, said at once, but at most one a
// second while the user holds down the key or the button that brought the
// last one on (a key repeating, a button a mode acts on at every pass):
// the latest waits, and is said as soon as they let go or the second is
// up; and at most one a second while work the user watches goes on (a
// trace, the demonstration's lines): what comes meanwhile waits, all of
// it, and is said when the second is up or the program waits for the user.
void Respond(std::string_view text);
// A refusal, said at once; not said again while the user holds down what
// brought it on.
void RespondAtOnce(std::string_view text);
// The services call these around each poll, watched for a poll of work the
// user watches: the response that waits is said when it may be.
void RespondBeforePoll(bool watched);
void RespondAtPoll();
