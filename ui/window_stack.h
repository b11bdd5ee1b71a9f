// The stack of pop-up windows: what lay under each open pop-up, so that closing it puts the
// screen back, and the frame drawing of pop-ups.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/video.h"

namespace vrn {

struct WindowRect {
  std::uint8_t X1 = 1, Y1 = 1, X2 = 80, Y2 = 25;
};

using SavedScreen = std::array<std::uint8_t, platform::kVideoBytes>;

struct WindowSlot {
  // What lay under the slot's pop-up: made when the slot is first used, so that the slots a run
  // never needs cost it no memory.
  std::unique_ptr<SavedScreen> ScreenImage;
  bool Empty = true;
  WindowRect SavedWindow;
  std::uint8_t SavedCursorX = 1, SavedCursorY = 1;
  std::uint8_t SavedBackground = 0;
};

// A pop-up opened while every slot was in use: drawn without saving what lay under it, so its
// close puts back the text window, cursor and background but not the screen.
struct UnsavedPopUp {
  WindowRect SavedWindow;
  std::uint8_t SavedCursorX = 1, SavedCursorY = 1;
  std::uint8_t SavedBackground = 0;
};

struct WindowStack {
  // The programs' own paths stay within four pop-ups; the stack has room for more so that an
  // unforeseen fifth one is kept safely. MaxDepth lowers the limit (INSTALL allows four, and
  // halts with "TOO MANY WINDOWS" beyond them).
  static constexpr int kSlots = 8;
  std::uint8_t MaxDepth = kSlots;

  WindowRect CurrentWindow;
  std::uint8_t Background = 0;
  std::uint8_t Depth = 0;
  std::array<WindowSlot, kSlots> Slots;  // Slots[0] is slot 1, the bottom of the stack
  // Pop-ups above a full stack, the newest last; they close before the saved ones.
  std::vector<UnsavedPopUp> Unsaved;
  char LastRepetitionCode = ' ';

  WindowSlot& Slot(int n) { return Slots[static_cast<std::size_t>(n - 1)]; }
};

}  // namespace vrn
