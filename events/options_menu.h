// The " Special Options Menu " of the Event section: its pop-up, its twelve lines and their
// highlight, the letters valid in each display, and the dispatcher that runs a letter's command
// and decides whether another command follows or the menu comes back.
#pragma once

#include <cstdint>

#include "events/month_request.h"

namespace vrn {

struct ProgramState;
struct EventSectionState;

// What the menu looks at to hide lines and refuse letters.
struct MenuContext {
  bool ListDisplay = false;  // the text display, the display by category or the past list
  bool PastList = false;     // the list of past events
  bool Monochrome = false;   // the colour-adapter flag is clear
  int Month = 1;             // the month shown by the calendar
  int Year = 1990;
};
MenuContext MenuContextOf(const ProgramState& state, const EventSectionState& section);

// The letter of menu line 1..12 ("CTDVJFBRUAPE").
char MenuLetter(int line);
// The menu letter an Alt-key stands for in the calendar and the list displays (the second code
// of the key: Alt-A gives 'A', Alt-X gives 'E' like Alt-E), or 0 for any other key.
char AltKeyLetter(std::uint8_t scan_code);
// A hidden line leaves its row empty.
bool MenuLineShown(const MenuContext& context, int line);
// The line the highlight moves to with Down and Up: one line on, wrapping from 12 to 1 (and back),
// skipping the hidden lines.
int MenuLineBelow(const MenuContext& context, int line);
int MenuLineAbove(const MenuContext& context, int line);
// A letter (upper case) that the menu takes as a choice in this display.
bool MenuLetterValid(const MenuContext& context, char letter);

// F2 and the accepted Alt-keys of the calendar and the list displays. A pending command
// (PendingLetter) runs first without showing the menu. Otherwise the menu is shown and its choice
// run; while a list display is active after the command, the menu comes back. Gives what the
// month loop is to do next.
MonthRequest SpecialOptionsMenu(ProgramState& state, EventSectionState& section);

// Runs the command of a menu letter (in either case; Esc is '\x1B') and the commands that
// follow it: the letter an Alt-key left pending, and the return to the list display that P, A, U,
// D and Esc were started from. Ends early with a command that asks the month loop for more than
// to stay (another month, or the exit).
MonthRequest RunMenuCommand(ProgramState& state, EventSectionState& section, char letter);

}  // namespace vrn
