// The display of one category's events, the list of past events, and the jump to a month.
//
// While the display by category runs, the table holds only that category's events and the others
// wait in VRN_TMP.DAT; each time its key loop ends they are merged back, so the table is whole
// again. While the list of past events runs, the table holds the archive (newest first) and the
// live events are safe in VRN.DAT; LeavePastView writes the archive back and restores them.
#pragma once

namespace vrn {

struct ProgramState;
struct EventSectionState;

// Menu letter D: asks for the category (or takes the first copy of DisplayedCategory) and shows
// its events. Esc at the prompt shows the category shown last again.
void ShowCategoryView(ProgramState& state, EventSectionState& section);

// Menu letter V. letter becomes Esc when there is nothing to show, and PendingLetter when the
// view ends with an Alt-key.
void ShowPastView(ProgramState& state, EventSectionState& section, char& letter);

// Ends the list of past events: the table becomes VRN_OLD.DAT again, VRN.DAT is read back and
// the events parked in VRN_TMP.DAT join it. The caller leaves the archive view.
void LeavePastView(ProgramState& state);

// Menu letter J: asks for a month and year (mm-ccyy) and has the month loop build that month.
void JumpMenu(ProgramState& state, EventSectionState& section);

}  // namespace vrn
