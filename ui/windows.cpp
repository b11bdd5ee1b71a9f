/*
 * Draws pop-ups on the text screen and puts back what they covered. OpenWindow notes the text
 * window, cursor and background, copies the area under the pop-up into the next slot of ui.Stack
 * and then draws; CloseWindow undoes the newest one first, so opens and closes must nest.
 * InitWindowStack has to run before them, as it sets the starting window and background. SetDepth
 * and MarkBaseEmpty change only the bookkeeping, while the banner frame and the whole-screen
 * snapshots bypass the stack.
 */
#include "ui/windows.h"

#include <algorithm>
#include <span>

#include "core/side_records.h"
#include "platform/runtime.h"

namespace vrn {

namespace {

// The saved area of a pop-up: row 1 from the attribute of column 1 to the character of column
// 68, and from the attribute of column 1 of row 2 to the attribute of column 78 of row 22. The
// clock in row 1 and the key bar in rows 23 to 25 stay outside it.
struct ByteRange {
  std::size_t first, count;
};
// A cell takes two bytes, character then attribute, 160 to a row, so the attribute of column 78 in
// row 22 is byte 21 * 160 + 77 * 2 + 1 = 3515, where a run of 3355 from 161 ends. A shadow also
// darkens row y2 + 1, so a shadowed pop-up needs y2 of 21 or less to be put back whole.
constexpr std::array<ByteRange, 2> kSavedArea = {{{1, 134}, {161, 3355}}};
// The whole screen but the clock field (row 1, attribute of column 65 to column 73) and the
// character of row 1 column 1.
constexpr std::array<ByteRange, 2> kAllButClock = {{{1, 128}, {146, 3854}}};

// A byte has the same offset in the image as on the screen. Bytes outside the ranges keep their
// old value in the image, and N must reach past the last range.
template <std::size_t N>
void CopyOut(const platform::VideoBuffer& video, std::span<const ByteRange> ranges,
             std::array<std::uint8_t, N>& image) {
  for (const ByteRange& r : ranges) {
    video.CopyOut(r.first, std::span<std::uint8_t>(image.data() + r.first, r.count));
  }
}

template <std::size_t N>
void CopyIn(platform::VideoBuffer& video, std::span<const ByteRange> ranges,
            const std::array<std::uint8_t, N>& image) {
  for (const ByteRange& r : ranges) {
    video.CopyIn(r.first, std::span<const std::uint8_t>(image.data() + r.first, r.count));
  }
}

// Clamps where a plain cast would wrap: 300 becomes 255, not 44, and a negative value becomes 0.
std::uint8_t Byte(int value) {
  return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

bool OnScreen(int col, int row) {
  return col >= 1 && col <= platform::kColumns && row >= 1 && row <= platform::kRows;
}

// Skips cells off the screen, so a frame or shadow that runs over the edge is cut off there.
void PutCell(platform::VideoBuffer& video, int col, int row, std::uint8_t ch, std::uint8_t attr) {
  if (OnScreen(col, row)) video.PutCell(col, row, ch, attr);
}

void SetTextWindow(platform::Console& con, const WindowRect& w) {
  con.Window(w.X1, w.Y1, w.X2, w.Y2);
}

}  // namespace

// Forgets open pop-ups without putting back the screen under them. MaxDepth and images already
// allocated stay as they are.
void InitWindowStack(Ui& ui) {
  WindowStack& s = ui.Stack;
  s.CurrentWindow = WindowRect{};
  s.Background = ui.Colours.Background;
  s.Depth = 0;
  for (WindowSlot& slot : s.Slots) slot.Empty = true;
  s.Unsaved.clear();
}

void OpenWindow(Ui& ui, int x1, int y1, int x2, int y2, int background, WindowStyle style,
                std::string_view title) {
  WindowStack& s = ui.Stack;
  platform::Console& con = ui.con();
  const int max_depth = std::clamp<int>(s.MaxDepth, 0, WindowStack::kSlots);
  const WindowRect before_window = s.CurrentWindow;
  const std::uint8_t before_x = Byte(con.WhereX());
  const std::uint8_t before_y = Byte(con.WhereY());
  const std::uint8_t before_background = s.Background;
  // With MaxDepth at 4 a fifth pop-up ends the program; at 8 a ninth goes to Unsaved and Depth
  // stays 8.
  if (s.Depth >= max_depth) {
    if (max_depth < WindowStack::kSlots) {
      con.WriteLn("TOO MANY WINDOWS");
      platform::Halt(0);
    }
    s.Unsaved.push_back(UnsavedPopUp{before_window, before_x, before_y, before_background});
  } else {
    // Slots count from 1, so Depth is raised first: the first pop-up gets Depth 1 and Slots[0].
    // The copy must be taken before the frame is drawn over the area.
    s.Depth = static_cast<std::uint8_t>(s.Depth + 1);
    WindowSlot& slot = s.Slot(s.Depth);
    if (!slot.ScreenImage) slot.ScreenImage = std::make_unique<SavedScreen>();
    CopyOut(ui.video(), kSavedArea, *slot.ScreenImage);
    slot.Empty = false;
    slot.SavedWindow = before_window;
    slot.SavedCursorX = before_x;
    slot.SavedCursorY = before_y;
    slot.SavedBackground = before_background;
  }
  s.Background = Byte(background);
  con.Window(1, 1, platform::kColumns, platform::kRows);
  con.TextBackground(background);
  if (style != WindowStyle::kBare) {
    DrawFrame(ui, x1, y1, x2, y2, background, style, title);
    // DrawFrame has already set the console to the inside; this record must agree, because the
    // next OpenWindow saves it as the window to return to. A frame of (10, 5)-(40, 12) gives (11,
    // 6)-(39, 11).
    s.CurrentWindow = WindowRect{Byte(x1 + 1), Byte(y1 + 1), Byte(x2 - 1), Byte(y2 - 1)};
  } else {
    con.Window(x1, y1, x2, y2);
    s.CurrentWindow = WindowRect{Byte(x1), Byte(y1), Byte(x2), Byte(y2)};
  }
  con.GotoXY(1, 1);
}

void CloseWindow(Ui& ui, AfterClose after) {
  WindowStack& s = ui.Stack;
  platform::Console& con = ui.con();
  WindowRect saved_window;
  std::uint8_t saved_x = 1, saved_y = 1, saved_background = 0;
  if (!s.Unsaved.empty()) {
    const UnsavedPopUp top = s.Unsaved.back();
    s.Unsaved.pop_back();
    saved_window = top.SavedWindow;
    saved_x = top.SavedCursorX;
    saved_y = top.SavedCursorY;
    saved_background = top.SavedBackground;
  } else {
    if (s.Depth == 0) return;  // nothing is open
    const int depth = std::min<int>(s.Depth, WindowStack::kSlots);
    const WindowSlot& slot = s.Slot(depth);
    // The image must exist. OpenWindow makes it, whereas SetDepth can raise Depth without making
    // one.
    CopyIn(ui.video(), kSavedArea, *slot.ScreenImage);
    saved_window = slot.SavedWindow;
    saved_x = slot.SavedCursorX;
    saved_y = slot.SavedCursorY;
    saved_background = slot.SavedBackground;
    s.Depth = static_cast<std::uint8_t>(depth - 1);
  }
  // The records go back to the saved state in both cases; `after` decides only what the console
  // itself is set to.
  s.CurrentWindow = saved_window;
  s.Background = saved_background;
  if (after == AfterClose::kPopUpBelow) {
    SetTextWindow(con, s.CurrentWindow);
    con.TextBackground(s.Background);
  } else {
    con.Window(1, 1, platform::kColumns, platform::kRows);
    con.TextBackground(ui.Colours.Background);
  }
  // GotoXY counts from the corner of the text window, so the window has to be set first.
  con.GotoXY(saved_x, saved_y);
}

void CloseAllWindows(Ui& ui, bool list_view_active) {
  WindowStack& s = ui.Stack;
  while (!s.Unsaved.empty()) CloseWindow(ui, AfterClose::kWholeScreen);
  const int keep = list_view_active ? 1 : 0;
  while (s.Depth > keep) {
    // The range test comes first because Slot must not be indexed past kSlots. Dropping an Empty
    // slot leaves CurrentWindow and Background unchanged too.
    if (s.Depth > WindowStack::kSlots || s.Slot(s.Depth).Empty) {
      s.Depth = static_cast<std::uint8_t>(s.Depth - 1);
    } else {
      CloseWindow(ui, AfterClose::kWholeScreen);
    }
  }
}

// Unlike CloseAllWindows it ignores Empty and puts the image back regardless. `level` must not be
// negative: at Depth 0 CloseWindow does nothing, so the loop would not end.
void CloseWindowsDownTo(Ui& ui, int level) {
  WindowStack& s = ui.Stack;
  while (!s.Unsaved.empty() || s.Depth > level) CloseWindow(ui, AfterClose::kWholeScreen);
}

void SetDepth(Ui& ui, int depth) {
  ui.Stack.Depth = static_cast<std::uint8_t>(std::clamp(depth, 0, WindowStack::kSlots));
  ui.Stack.Unsaved.clear();
}

// Takes effect in CloseAllWindows; Depth is unchanged, and the next pop-up opened in slot 1 clears
// the mark.
void MarkBaseEmpty(Ui& ui) {
  ui.Stack.Slot(1).Empty = true;
}

void DrawFrame(Ui& ui, int x1, int y1, int x2, int y2, int background, WindowStyle style,
               std::string_view title) {
  platform::VideoBuffer& video = ui.video();
  // Background 1 gives 0x1F; 9 gives 0x9F, whose top bit is the blink bit. Values above 15 do not
  // fit the byte.
  const std::uint8_t attr = static_cast<std::uint8_t>(background * 16 + 15);
  // A title keeps at least one frame character on each side.
  const int room = std::max(0, x2 - x1 - 1);
  if (static_cast<int>(title.size()) > room) title = title.substr(0, room);
  const int title_length = static_cast<int>(title.size());
  // Centres the title: with x1 = 10, x2 = 30 and 5 letters the offset is (20 - 5) / 2 = 7, so it
  // fills columns 18 to 22 with 7 line characters on each side.
  const int offset = title.empty() ? 0 : (x2 - x1 - title_length) / 2;

  PutCell(video, x1, y1, 0xD5, attr);
  int col = x1 + 1;
  for (int i = 0; i < offset && col < x2; ++i) PutCell(video, col++, y1, 0xCD, attr);
  for (char c : title) PutCell(video, col++, y1, static_cast<std::uint8_t>(c), attr);
  for (; col < x2; ++col) PutCell(video, col, y1, 0xCD, attr);
  PutCell(video, x2, y1, 0xB8, attr);

  for (int row = y1 + 1; row < y2; ++row) {
    PutCell(video, x1, row, 0xB3, attr);
    for (int c = x1 + 1; c < x2; ++c) PutCell(video, c, row, ' ', attr);
    PutCell(video, x2, row, 0xB3, attr);
  }

  PutCell(video, x1, y2, 0xD4, attr);
  for (int c = x1 + 1; c < x2; ++c) PutCell(video, c, y2, 0xCD, attr);
  PutCell(video, x2, y2, 0xBE, attr);

  if (style == WindowStyle::kShadowed) {
    auto darken = [&video](int c, int r) {
      if (!OnScreen(c, r)) return;
      // The character stays and only its colour changes. Blinking cells keep their blink bit: 0x9F
      // becomes 0x88, 0x1F becomes 0x08.
      video.PutAttr(c, r, video.Attr(c, r) > 0x80 ? 0x88 : 0x08);
    };
    for (int row = y1 + 1; row <= y2; ++row) darken(x2 + 1, row);
    for (int c = x1 + 1; c <= x2 + 1; ++c) darken(c, y2 + 1);
  }

  ui.con().Window(x1 + 1, y1 + 1, x2 - 1, y2 - 1);
}

void DrawBannerFrame(Ui& ui, int x1, int y1, int x2, int y2, int background) {
  platform::Console& con = ui.con();
  con.Window(1, 1, platform::kColumns, platform::kRows);
  con.TextBackground(background);
  const int inner = std::max(0, x2 - x1 - 1);
  con.GotoXY(x1, y1);
  con.Write('\xD5');
  con.Write(std::string(inner, '\xCD'));
  con.Write('\xB8');
  for (int row = y1 + 1; row < y2; ++row) {
    con.GotoXY(x1, row);
    con.Write('\xB3');
    con.Write(std::string(inner, ' '));
    con.Write('\xB3');
  }
  // The bottom line leaves columns 21 to 60 open for the caller's prompt.
  con.GotoXY(x1, y2);
  // The left piece ends with its corner in column 20: x1 = 1 gives 18 line characters in columns 2
  // to 19. The right piece starts at 61 and ends at x2, so x1 must be at most 19 and x2 at least
  // 62.
  con.Write('\xD4');
  con.Write(std::string(std::max(0, 19 - x1), '\xCD'));
  con.Write('\xB8');
  con.GotoXY(61, y2);
  con.Write('\xD5');
  con.Write(std::string(std::max(0, x2 - 62), '\xCD'));
  con.Write('\xBE');
  con.Window(x1 + 1, y1 + 1, x2 - 1, y2 - 1);
  con.GotoXY(1, 1);
}

void SaveScreenExceptClock(Ui& ui, ScreenBuffer& buffer) {
  CopyOut(ui.video(), kAllButClock, buffer);
}

// Leaves the clock field as it now stands on the screen, so an old time is not put back;
// RestoreWholeScreen does overwrite it.
void RestoreScreenExceptClock(Ui& ui, const ScreenBuffer& buffer) {
  CopyIn(ui.video(), kAllButClock, buffer);
}

void SaveWholeScreen(Ui& ui, ScreenBuffer& buffer) {
  ui.video().CopyOut(0, buffer);
}

void RestoreWholeScreen(Ui& ui, const ScreenBuffer& buffer) {
  ui.video().CopyIn(0, buffer);
}

}  // namespace vrn
