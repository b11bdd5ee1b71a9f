// The list screen of the Event section, shared by the text display of all events, the display by
// category and the list of past events: the header, one event per line on rows 4 to 21, paging
// by 17 lines, the hint line, and the key loop with the keys of all three displays.
//
// A list line of slot i: i right-aligned in columns 1 to 4, the repetition code in column 6, the
// description from column 8, the weekday from column 59 and the date as " 1- 5-1990" in columns
// 70 to 79; column 80 is a blank.
#pragma once

#include <cstdint>

#include "events/month_request.h"
#include "events/section_state.h"
#include "ui/ui.h"

namespace vrn {

struct ProgramState;
struct EventSectionState;
struct CategoryTable;

// What a key of a list display leads to.
enum class ListEnd {
  kStay,     // a key that stays in the display
  kToMenu,   // F2 or an Alt-key: to the menu or the pending command
  kAskExit,  // Esc: the exit is to be asked
};

// The text display (menu letter T). Re-entered while it is already shown (from its own menu)
// it closes the pop-ups over the list instead of drawing it again. Gives kLeave after a confirmed
// exit, otherwise kStay.
MonthRequest ShowTextView(ProgramState& state, EventSectionState& section);

// The key loop of a list display from the given top index, drawing the list when needed; ends on
// F2 or on an accepted Alt-key (PendingLetter is then set) with kStay, or on a confirmed exit
// (the display flags cleared, the past view left) with kLeave. top is kept up to date.
MonthRequest RunListDisplay(ProgramState& state, EventSectionState& section, std::int16_t& top);

// Draws rows 4 to 23 of the list display shown: the 18 lines from slot top (or, after a one-line
// scroll, moves 17 of them with one block copy and writes only the new line), " There are no
// events to display." for an empty list, and the hint line.
void DrawList(ProgramState& state, int top, ListScroll scroll);

// The attribute of the list screen's text and date line: white on the background.
std::uint8_t ListAttr(const ProgramState& state);

// Writes the list line of a slot at a screen row.
void WriteListLine(ProgramState& state, int slot, int row);

// Rows 2 and 3 of a list display: the column titles and a line under them; before them, in row 1
// from column 27, the category line of category_index (0, or one outside 1..15: no category
// line, and row 1 is left as it is).
void ListHeader(Ui& ui, int category_index, const CategoryTable& categories);

// The title that the display by category (its category line from column 27) and the list of past
// events (" Past Events List " at column 31) show in row 1 beside the date line.
void DrawListTitle(ProgramState& state, const EventSectionState& section);

// Waits for one handled key (checking the date at least once a second while it waits) and gives
// the end code. Refused keys sound the error beep. Up and Down set Scrolled
// when they moved the list.
ListEnd ListKeys(ProgramState& state, EventSectionState& section, std::int16_t& top);

}  // namespace vrn
