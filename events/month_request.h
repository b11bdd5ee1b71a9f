// What the month loop of the Event section is asked to do next, given back by the key loop of the
// month calendar and by every command that can end it.
#pragma once

namespace vrn {

enum class MonthRequest {
  kStay,           // nothing: the month shown stays and its keys are read on
  kNextMonth,      // the month after the one shown
  kPreviousMonth,  // the month before it
  kRedraw,         // the month of the selected day built again (after a jump to it, a colour
                   // change, the repetition display toggled, or events changed from a list)
  kToday,          // today's month with today selected
  kLastEvent,      // the month of the table's last event with its date selected
  kLeave,          // the exit was confirmed: the section ends
};

}  // namespace vrn
