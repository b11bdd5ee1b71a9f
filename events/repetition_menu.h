// The " Repetition Menu " that a description field opens when "/" is typed first, and the
// "Rep= X, Desc= " prefix of a description with a repetition.
#pragma once

#include <string>

#include "ui/ui.h"

namespace vrn {

// code is the current repetition code (a blank, "/" or an existing code) and is updated; the
// description text is emptied when the menu is left with Esc.
void RepetitionMenu(Ui& ui, char& code, std::string& description);
void ShowRepAndDescription(Ui& ui, char code, std::string_view text);

}  // namespace vrn
