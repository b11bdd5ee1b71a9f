// Pop-up windows over saved screens, frames, and whole-screen snapshots.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/video.h"
#include "ui/ui.h"
#include "ui/window_stack.h"

namespace vrn {

void InitWindowStack(Ui& ui);
// How a pop-up is drawn: the bare rectangle, framed, or framed with a shadow to its right and
// below it.
enum class WindowStyle { kBare, kFramed, kShadowed };
// Pushes a pop-up over (x1, y1)-(x2, y2), frame included. On return the text window is the
// pop-up's inside (framed) or the rectangle itself, the cursor at its (1, 1), the background set.
// A background of 8..15 makes the frame blink. With MaxDepth pop-ups open: below kSlots the
// program halts with "TOO MANY WINDOWS"; at kSlots the pop-up is drawn without saving.
void OpenWindow(Ui& ui, int x1, int y1, int x2, int y2, int background, WindowStyle style,
                std::string_view title);
// What a closed pop-up leaves as text window and background: those of the pop-up below it, or the
// whole screen and the main background.
enum class AfterClose { kPopUpBelow, kWholeScreen };
// Pops the top pop-up, putting back what lay under it.
void CloseWindow(Ui& ui, AfterClose after);
// Pops pop-ups until the stack is empty, or down to one slot while a list display of the Event
// section is shown (list_view_active: the text display, the display by category or the list of past
// events). An Empty slot is dropped without touching the screen.
void CloseAllWindows(Ui& ui, bool list_view_active);
// Closes (leaving the whole screen) while more than `level` pop-ups are open.
void CloseWindowsDownTo(Ui& ui, int level);
// Plain writes for the views that take over the whole screen.
void SetDepth(Ui& ui, int depth);
void MarkBaseEmpty(Ui& ui);

// The frame of a pop-up, with its shadow for kShadowed.
void DrawFrame(Ui& ui, int x1, int y1, int x2, int y2, int background, WindowStyle style,
               std::string_view title);
void DrawBannerFrame(Ui& ui, int x1, int y1, int x2, int y2, int background);

using ScreenBuffer = std::array<std::uint8_t, platform::kVideoBufferSize>;
// The whole screen but the clock field of row 1 (and the character of its first cell).
void SaveScreenExceptClock(Ui& ui, ScreenBuffer& buffer);
void RestoreScreenExceptClock(Ui& ui, const ScreenBuffer& buffer);
// All 4002 bytes of the video buffer.
void SaveWholeScreen(Ui& ui, ScreenBuffer& buffer);
void RestoreWholeScreen(Ui& ui, const ScreenBuffer& buffer);

}  // namespace vrn
