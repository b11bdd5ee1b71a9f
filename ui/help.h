// The help viewer: a page or half page of the help file VRN_HLP.MSG in a " Help " pop-up.
#pragma once

#include "ui/ui.h"

namespace vrn {

void ShowHelp(Ui& ui, int topic);

}  // namespace vrn
