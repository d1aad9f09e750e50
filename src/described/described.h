// The screen described in words, for students who use a screen reader:
// the one header of src/described/ that the program includes. The shell
// and the modes call these at the moments the screen changes, with what
// they know; the module keeps what the screen shows (which screen is up,
// the charges on the field, the lines traced, the pointer, the menu's
// highlight, the value typed), words it in Russian and hands it to the
// platform's description service (platform/description.h): a description
// that is always true to the screen, and short responses to what the user
// just did. Nothing here draws, reads input or changes the program's
// records.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "field/tracer.h"

class Menu;

// The screens, as the user meets them.
enum class Screen : uint8_t {
  Opening,          // the opening screen
  Main,             // the main loop, where charges are placed
  Menu,             // the menu open, an item highlighted
  Dialog,           // the value dialog
  Build,            // build mode, choosing a point
  Tracing,          // build mode, a line traced
  Delete,           // delete mode
  DescriptionPage,  // the description page, which covers the field
  Demonstration,    // the demonstration, on a field of its own
  End,              // the program has ended
};

// What the program refused, and says nothing about on its screen, or says
// in its hints.
enum class Refusal : uint8_t {
  FieldFull,        // a placement with 20 charges on the field
  OutsideField,     // a placement with the pointer outside the field
  NoChargeUnder,    // a pick in delete mode with no charge under the pointer
  NothingToDelete,  // the menu's delete with no charge on the field
  BadValue,         // a value the dialog did not take (its hint says why)
};

// As a new process starts (shell/program_state.h).
void ResetDescription();

// A screen entered; pageLines are the screen's own words where it is a
// page of text (the description page), code page 866. The description
// page and the demonstration draw over the whole field: its lines are
// gone. Said, with what leaving the screen before did where nothing has
// said so yet.
void DescribeScreen(Screen screen, std::initializer_list<std::string_view> pageLines = {});
// The menu's highlight, as Menu::Run shows it: at its start and on each
// move. The menu is the screen from then on.
void DescribeMenu(const Menu& menu);
// The pointer as a pointing mode read it, on each pass of its loop.
void DescribePointer(uint16_t x, uint16_t y);
// A cursor key moved the pointer: its next place is said.
void DescribeSteered();
// The value dialog opened for the point (x, y).
void DescribeDialog(uint16_t x, uint16_t y);
// What is typed in the dialog's field so far, code page 866.
void DescribeTyped(std::string_view text);
// The charge table changed (a charge placed, removed, the field emptied):
// said, with what changed.
void DescribeCharges();
// The field panel redrawn from scratch with the table's charges: its lines
// are gone, and a change of its charges is said; emptied where the user
// asked for an empty field (the menu's clear), said even when it was.
void DescribeField(bool emptied = false);
// A line begins at (x, y), and ends as the tracer says; the line is
// walked again from its start to find the charges it goes round.
void DescribeLineStarted(uint16_t x, uint16_t y);
void DescribeLineEnded(const TraceOutcome& outcome);
// A refusal, said at once.
void DescribeRefusal(Refusal refusal);
