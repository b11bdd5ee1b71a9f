// The colour menu of the Event section: the six colours of the screen (the text colours of
// nonscheduled, scheduled and current days, and the backgrounds of the screen, of pop-ups and of
// the help window), each picked by moving an arrow over bars of all the colours it can take. The
// six must all differ. A changed set is written to VRN_COL.DAT at once.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/calendar.h"
#include "core/side_records.h"
#include "ui/ui.h"

namespace vrn {

struct ProgramState;

// The " Color Menu " pop-up and the picker of the chosen colour, over the month the Event section
// shows (the month of the day `shown`). Any choice but Esc makes the next screen repaint in full;
// a changed colour is saved at once, and a colour file that cannot be created is passed over
// without a word (the new colours stay for the run).
void ColourMenu(ProgramState& state, const DateParts& shown);

// The arrow pickers over the whole screen, with the title of the month of `shown` in row 1 and a
// prompt pop-up (which stays open) headed by the title. The field takes the colour under the arrow
// when Return is pressed over a colour that none of the six uses; true when it changed.
bool PickForeground(Ui& ui, const DateParts& shown, std::uint8_t& field, std::string_view title);
bool PickBackground(Ui& ui, const DateParts& shown, std::uint8_t& field, std::string_view title);

// True when one of the six colours is the index; text colours and backgrounds alike.
bool ColourInUse(const ColourSet& colours, int index);

// The menu's own background: one above the main background, or blue over a light grey one.
int ColourMenuBackground(const ColourSet& colours);

}  // namespace vrn
