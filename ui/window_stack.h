// The stack of pop-up windows: what lay under each open pop-up, so that closing it puts the
// screen back, and the frame drawing of pop-ups.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/video.h"

namespace vrn {

struct WindowRect {
  std::uint8_t X1 = 1, Y1 = 1, X2 = 80, Y2 = 25;
};

struct WindowSlot {
  std::array<std::uint8_t, platform::kVideoBytes> ScreenImage{};
  bool Empty = true;
  WindowRect SavedWindow;
  std::uint8_t SavedCursorX = 1, SavedCursorY = 1;
  std::uint8_t SavedBackground = 0;
};

struct WindowStack {
  // The programs' own paths stay within four pop-ups; the stack has room for more so that an
  // unforeseen fifth one is kept safely. MaxDepth lowers the limit (INSTALL allows four).
  static constexpr int kSlots = 8;
  std::uint8_t MaxDepth = kSlots;

  WindowRect CurrentWindow;
  std::uint8_t Background = 0;
  std::uint8_t Depth = 0;
  std::array<WindowSlot, kSlots> Slots;  // Slots[0] is slot 1, the bottom of the stack
  char LastRepetitionCode = ' ';

  WindowSlot& Slot(int n) { return Slots[static_cast<std::size_t>(n - 1)]; }
};

}  // namespace vrn
