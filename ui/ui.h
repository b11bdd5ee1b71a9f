// What the screen toolkit works on: the machine, the window stack and the colours. VRN's
// program state holds one; INSTALL builds its own.
#pragma once

#include <string>

#include "platform/machine.h"

namespace vrn {

struct WindowStack;
struct ColourSet;
struct Ui;

// The menu a description field opens when "/" is typed first: it updates the repetition code
// and empties the description when it is left with Esc. The Event section owns it and the
// program installs it at start; without it "/" is typed like any other character.
using RepetitionMenuHook = void (*)(Ui& ui, char& code, std::string& description);

struct Ui {
  platform::Machine& pc;
  WindowStack& Stack;
  ColourSet& Colours;
  RepetitionMenuHook RepetitionMenu = nullptr;

  platform::Console& con() const { return pc.con(); }
  platform::VideoBuffer& video() const { return pc.video(); }
  // The key colour of prompts: 9 on a monochrome screen (video mode 7), 11 otherwise, read
  // afresh on each use.
  int KeyColour() const { return pc.IsMonochrome() ? 9 : 11; }
};

}  // namespace vrn
