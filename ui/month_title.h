// The title of the month on show, in row 1 of the screen: the month calendar draws it, and so do
// the colour pickers, which show it above their colour bars.
#pragma once

#include "ui/ui.h"

namespace vrn {

// The month's name, a blank and the four-digit year, written straight into the video buffer in
// white on the main background; the name is centred (its column is (80 - its length) div 2, the
// title starts two columns left of it). The text attribute is left white on the background.
void WriteMonthTitle(Ui& ui, int month, int year);

}  // namespace vrn
