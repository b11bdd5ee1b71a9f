// Deleting, editing, copying and moving events. On the month calendar (keys D, E, C, M) the user
// picks one of the selected day's own events from a numbered pick list; in a list display he
// types the number of an event on the screen, sees it summed up and confirms. Events are named
// by their slot in the event table, the numbers the user sees.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vrn {

struct ProgramState;
struct EventSectionState;

// From the month calendar; the key loop has refused a day without own events (and C on a full
// table). The pop-ups close and the days are painted again in any case.
void DeleteFromDay(ProgramState& state, EventSectionState& section);
void EditFromDay(ProgramState& state, EventSectionState& section);
// A copy leaves the event where it is; a move takes it away.
enum class Transfer { kCopy, kMove };
// "Copy" or "Move", as the prompts name the operation.
std::string_view TransferWord(Transfer transfer);

void CopyOrMoveFromDay(ProgramState& state, EventSectionState& section, Transfer transfer);

// From a list display, with the display's top index, which a delete or a move may lower. The
// list display has refused them on an empty table (and E and M in the list of past events).
void DeleteByNumber(ProgramState& state, EventSectionState& section, std::int16_t& top);
void EditByNumber(ProgramState& state, EventSectionState& section, std::int16_t& top);
void CopyOrMoveByNumber(ProgramState& state, EventSectionState& section, Transfer transfer,
                        std::int16_t& top);

// The pick list of the selected day's own events (the first 64 of them), and the choice of one:
// a Yes/No question for a single event, otherwise its number ("+" and "-" scroll beyond 16).
// Returns the slot, or 0 when nothing was chosen.
int PickDayEvent(ProgramState& state, EventSectionState& section, std::string_view operation);

// The number of one of the events on the list screen (top .. top + 17, at most count); 0 for
// none.
int AskEventNumber(ProgramState& state, std::string_view operation, int top, int count);

// The event in a pop-up and the question whether to run the operation on it; false at once for
// a slot of 0 or less.
bool ShowEventAndConfirm(ProgramState& state, int slot, std::string_view operation);

struct EditResult {
  bool Accepted = false;
  std::string NewCategory;  // the category in its stored form
  int Slot = 0;             // where the sort has put the edited event
};

// Edits the event's description (and repetition), notification days and category, keeping the
// pop-ups down to depth_to_keep open (0 from the calendar, 1 from a list display). Return keeps a
// field as it was; the mark of a notice already given is set for an event of today and cleared
// otherwise. A new repetition runs the check of its future conflicts first.
EditResult EditDialogue(ProgramState& state, EventSectionState& section, int depth_to_keep,
                        int slot);

// Asks for the date and puts a copy of the event there, or moves it there. The copy keeps
// the repetition and drops the notice mark; a date before today is refused, and a declined
// conflict check leaves the table as it was. top is lowered with a move from a list display. In
// the list of past events a copy waits in VRN_TMP.DAT and joins the live events when the list
// ends.
void CopyOrMoveToDate(ProgramState& state, EventSectionState& section, Transfer transfer, int slot,
                      std::int16_t& top);

}  // namespace vrn
