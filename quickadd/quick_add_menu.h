// The " Quick Add Menu ": the full-screen form in which the user completes or corrects the fields
// of a Quick Add event, gives up (Esc), or leaves for the Reminder (F7) or Event section (F8).
#pragma once

namespace vrn {

struct ProgramState;
struct QuickAddFields;

// Takes the user through the invalid fields in the order date, category, notification,
// description; F2 to F5 jump to any field, and editing returns to the field the jump was made
// from. Ends when every field visited is valid, or with fields.Abort set (Esc, F7, F8; F7 and F8
// also set SectionAfterQuickAdd to the Reminder or the Event section). The window is left open:
// the caller puts back the screen it saved.
void QuickAddMenu(ProgramState& state, QuickAddFields& fields);

}  // namespace vrn
