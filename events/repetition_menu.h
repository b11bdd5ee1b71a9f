// The " Repetition Menu " that a description field opens when "/" is typed first, and the
// "Rep= X, Desc= " prefix of a description with a repetition.
#pragma once

#include <string>
#include <string_view>

#include "ui/ui.h"

namespace vrn {

// code is the current repetition code (a blank, "/" or an existing code) and is updated: the
// chosen letter in upper case, a blank after Esc (the description text is then emptied), or
// unchanged after Return, which only an event that already repeats accepts.
void RepetitionMenu(Ui& ui, char& code, std::string& description);
// Makes the description fields of the toolkit open this menu when "/" is typed first.
void InstallRepetitionMenu(Ui& ui);

}  // namespace vrn
