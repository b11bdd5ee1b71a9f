// VRN's program state on the test PC as start-up leaves it, for the tests that call a section or
// an operation directly instead of running the whole program.
#pragma once

#include "program/program_state.h"
#include "testkit/test_pc.h"
#include "ui/ui.h"

namespace vrn::testkit {

// Where the painted-background marker of the colours stands.
enum class Painted {
  kNothing,     // 0: as start-up reads it from a colour file just created
  kRepaint,     // kRepaintBackground: the next month is drawn in full
  kBackground,  // the background colour: as a list display finds it once the calendar was drawn
};

struct StateOptions {
  Painted painted = Painted::kNothing;
  bool categories = false;      // the table holds the two standard categories (else it is empty)
  bool table_loaded = false;    // VRN.DAT counts as read, so the shutdown may write it back
  bool repetition_menu = true;  // description fields open the Repetition Menu on "/"
};

// Options of the test PC: a date at a time of day, on a colour screen.
PcOptions On(int year, int month, int day, int hour = 9, int minute = 30);

// The screen toolkit as start-up leaves it: the colour defaults for the screen kind (the
// monochrome ones on a monochrome screen) with the adapter flag and the painted-background
// marker, the window stack, and the Repetition Menu installed.
void PrepareUi(Ui& ui, const StateOptions& options = {});

// The program state as start-up leaves it: the screen toolkit (PrepareUi), the start directory,
// the text attribute (white on blue), today's date from the PC's clock, the year types, and the
// categories and the table as the options say.
void PrepareState(ProgramState& state, const StateOptions& options = {});

// A test PC with a program state prepared on it.
struct VrnPc {
  explicit VrnPc(PcOptions pc_options = {}, StateOptions state_options = {})
      : pc(pc_options), state(pc.machine()) {
    PrepareState(state, state_options);
  }

  TestPc pc;
  ProgramState state;
};

}  // namespace vrn::testkit
