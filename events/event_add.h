// Adding an event: on the selected day of the month calendar (key A) or from a list display,
// where the date is typed first. Both run the same dialogue: description (with "/" for a
// repetition), days of advance notice, category (a missing one may be created on the way), then
// the February 29 rule, the time from the description and the scheduling-conflict check.
#pragma once

#include <cstdint>
#include <string>

#include "core/calendar.h"

namespace vrn {

struct ProgramState;
struct EventSectionState;

// Key A of the month calendar; the key loop has refused a full or past day and a full table.
// The month's display items are built again after an add; the pop-ups close and the days are
// painted again in any case.
void AddOnSelectedDay(ProgramState& state, EventSectionState& section);

// Key A of a list display: asks for the date, refuses a full table, a full date and a date before
// today, and runs the dialogue for it. The calendar's selected day stays as it was; an add makes
// the calendar be built again when it is shown next. top is the display's top index (unchanged).
void AddWithDatePrompt(ProgramState& state, EventSectionState& section, std::int16_t& top);

// The dialogue for an event on the given day; true when the event was added (the table is
// sorted). The caller closes the pop-ups. In the display by category the event takes the
// displayed category without asking.
bool AddEventDialogue(ProgramState& state, EventSectionState& section, const DateParts& day);

// The events of the whole table: Count, or in the display by category (which leaves one
// category in the table) the events the day-count table counted.
int LiveEventCount(const ProgramState& state);

// The add window (and, rows_shorter 3, the date window): columns 4 to 76, rows 4 to 9 while the
// calendar's cursor cell lies below row 10, otherwise rows 13 to 18; the pop-ups open before it
// are closed first.
void OpenAddWindow(ProgramState& state, const EventSectionState& section, int rows_shorter = 0);
// The dialogues of adding and changing events open above the calendar's cursor cell when it lies
// below row 10 (in the last three week rows), so that the selected day stays in sight.
bool DialogueAboveCursor(const EventSectionState& section);

// "    You cannot enter any date before todays date of " with today's date, in the add window,
// until a key is pressed.
void PastDateMessage(ProgramState& state, const EventSectionState& section);

struct CategoryVerdict {
  bool Accepted = false;  // the code names a category (one that exists, or was just created)
  bool EndStep = true;    // false: the user wants to type the category again
};

// Normalises the code; a code that names no category opens the question Add (while fewer than 15
// categories exist), Re-enter or Esc. Its pop-up stays open unless the answer was Re-enter.
CategoryVerdict CategoryCheck(ProgramState& state, std::string& code);

// Asks for the new category's description and adds the category behind the last one, writing
// VRN_CAT.DAT at once; false after Esc.
bool AddCategory(ProgramState& state, const std::string& code);

}  // namespace vrn
