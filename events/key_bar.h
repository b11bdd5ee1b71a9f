// The key bar of the Event section's screens: the double-line box in rows 22 to 25 and, in its
// row 24, the line of the Alt-key commands that the screen on show accepts.
#pragma once

#include "ui/ui.h"

namespace vrn {

void KeyBarBox(Ui& ui);
// The screen of the Event section whose Alt-keys the key bar shows.
enum class KeyBarView { kCalendar, kTextDisplay, kCategoryDisplay, kPastList };
// The colour item "A-Col " is shown on a colour screen (the adapter flag of the colours).
void KeyBar(Ui& ui, KeyBarView view);

}  // namespace vrn
