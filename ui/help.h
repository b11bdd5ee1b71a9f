// The help viewer: a page or half page of the help file VRN_HLP.MSG in a " Help " pop-up.
#pragma once

#include "ui/ui.h"

namespace vrn {

// Shows the text of the help topic (its absolute value) until a key is pressed. The file is read
// from the current directory on every call; a missing or short file shows a message instead and
// never stops the program. A negative topic (a field on the full screen) leaves the whole screen
// as text window afterwards, a positive one the pop-up below.
void ShowHelp(Ui& ui, int topic);

}  // namespace vrn
