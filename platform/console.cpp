/*
 * Turns program output into cells of the video buffer and keyboard state into key reads, with the
 * backend doing the showing, waiting and sounding. Text passes from Write through PutGlyph and
 * PutChar, which move an absolute cursor inside the text window and scroll it at the bottom;
 * SyncCursor then hands the final position to the machine. The blocking calls present the screen
 * before they wait, so the user sees what was written. A pending halt is picked up by CheckBreak,
 * and a count of fruitless KeyPressed calls slows down busy polling loops.
 */
#include "platform/console.h"

#include <array>

#include "platform/machine.h"

namespace vrn::platform {

namespace {
// After this many KeyPressed calls in a row without a key, and this long, each further one waits.
constexpr long kPollsBeforeWaiting = 1000;
// Both this time and the count above must be passed, so a short burst of quick polls is not slowed
// down.
constexpr std::int64_t kPollingMsBeforeWaiting = 500;
// Past this count a poll waits whatever the elapsed time is.
constexpr long kPollsAlwaysWaiting = 1000000;
constexpr int kPollWaitMs = 20;
}  // namespace

Console::Console(Machine& machine) : machine_(machine) {
  SyncCursor();
}

void Console::SyncCursor() {
  machine_.SetCursorPos(cursor_col_, cursor_row_);
}

void Console::Window(int x1, int y1, int x2, int y2) {
  if (x1 < 1 || y1 < 1 || x2 > kColumns || y2 > kRows || x1 > x2 || y1 > y2) return;
  window_ = TextWindow{x1, y1, x2, y2};
  cursor_col_ = x1;
  cursor_row_ = y1;
  SyncCursor();
}

void Console::GotoXY(int x, int y) {
  // The cursor is stored in absolute columns and rows: with x1 = 10, x = 3 becomes column 12.
  const int col = window_.x1 + x - 1;
  const int row = window_.y1 + y - 1;
  if (x < 1 || y < 1 || col > window_.x2 || row > window_.y2) return;
  cursor_col_ = col;
  cursor_row_ = row;
  SyncCursor();
}

void Console::TextColor(int color) {
  // Mask 70h keeps the background and 8Fh lets the blink bit through, so a colour without 128
  // turns blinking off: attribute 1Eh with colour 84h becomes 94h.
  attr_ = static_cast<std::uint8_t>((attr_ & 0x70) | (color & 0x8F));
}

void Console::TextBackground(int color) {
  attr_ = static_cast<std::uint8_t>((attr_ & 0x8F) | ((color & 0x07) << 4));
}

void Console::CheckBreak() {
  if (std::optional<int> code = machine_.keyboard().TakeHalt()) Halt(*code);
}

void Console::ScrollUp() {
  VideoBuffer& video = machine_.video();
  const TextWindow w = window_;
  // The backend's record of lost rows must be filled before the move below overwrites the top row.
  // Windows that are narrower or start lower are not reported.
  if (w.y1 == 1 && w.x1 == 1 && w.x2 == kColumns) {
    std::array<std::uint8_t, 160> row{};
    video.CopyOut(CellOffset(1, 1), row);
    machine_.backend().OnRowScrolledOff(row);
  }
  const std::size_t cells = static_cast<std::size_t>(w.x2 - w.x1 + 1);
  if (w.x1 == 1 && w.x2 == kColumns) {
    // Whole rows lie one behind the other: one move takes them all up.
    video.Move(CellOffset(1, w.y1), CellOffset(1, w.y1 + 1),
               static_cast<std::size_t>(w.y2 - w.y1) * 2 * kColumns);
  } else {
    // Going from top to bottom copies each row up before it is itself overwritten by the one
    // below.
    for (int r = w.y1; r < w.y2; ++r) {
      video.Move(CellOffset(w.x1, r), CellOffset(w.x1, r + 1), cells * 2);
    }
  }
  // In a window one row high nothing was moved, and this blanking is the whole scroll.
  video.FillCells(CellOffset(w.x1, w.y2), cells, ' ', attr_);
}

// The column stays as it is; a new line at the left edge also needs a CR.
void Console::LineFeed() {
  if (cursor_row_ < window_.y2) {
    ++cursor_row_;
  } else {
    ScrollUp();
  }
}

void Console::PutGlyph(std::uint8_t ch) {
  switch (ch) {
    case 0x07:
      machine_.backend().Bell();
      return;
    case 0x08:
      if (cursor_col_ > window_.x1) --cursor_col_;
      return;
    case 0x0A:
      LineFeed();
      return;
    case 0x0D:
      cursor_col_ = window_.x1;
      return;
    default:
      break;
  }
  PutChar(ch);
}

void Console::PutChar(std::uint8_t ch) {
  machine_.video().PutCell(cursor_col_, cursor_row_, ch, attr_);
  // The wrap happens as soon as the last column is filled, not at the next character, so a
  // character in the bottom right corner scrolls the window at once.
  if (++cursor_col_ > window_.x2) {
    cursor_col_ = window_.x1;
    LineFeed();
  }
}

void Console::Write(std::string_view text) {
  CheckBreak();
  NotPolling();
  for (char c : text) PutGlyph(static_cast<std::uint8_t>(c));
  // The machine's cursor is set once for the whole text; in between, just the members here are
  // current.
  SyncCursor();
}

void Console::WriteGlyphs(std::string_view text) {
  CheckBreak();
  NotPolling();
  for (char c : text) PutChar(static_cast<std::uint8_t>(c));
  SyncCursor();
}

void Console::Write(char c) {
  Write(std::string_view(&c, 1));
}

void Console::WriteLn(std::string_view text) {
  Write(text);
  Write(std::string_view("\r\n", 2));
}

void Console::ClrScr() {
  NotPolling();
  const auto cells = static_cast<std::size_t>(window_.x2 - window_.x1 + 1);
  for (int r = window_.y1; r <= window_.y2; ++r) {
    machine_.video().FillCells(CellOffset(window_.x1, r), cells, ' ', attr_);
  }
  // A cleared partial window is no cleared screen, so the backend hears of it just when the window
  // is the default 80 x 25.
  if (window_ == TextWindow{}) machine_.backend().OnScreenCleared();
  cursor_col_ = window_.x1;
  cursor_row_ = window_.y1;
  SyncCursor();
}

void Console::ClrEol() {
  NotPolling();
  if (cursor_col_ > window_.x2) return;
  machine_.video().FillCells(CellOffset(cursor_col_, cursor_row_),
                             static_cast<std::size_t>(window_.x2 - cursor_col_ + 1), ' ', attr_);
}

std::uint8_t Console::ReadKey() {
  NotPolling();
  // A wait can also end because of a halt, with no key there, so the loop checks for both again
  // before it waits anew.
  for (;;) {
    CheckBreak();
    if (std::optional<std::uint8_t> k = machine_.keyboard().Pop()) return *k;
    machine_.backend().Present();
    machine_.backend().WaitForInput(std::nullopt);
  }
}

bool Console::KeyPressed() {
  CheckBreak();
  Keyboard& keyboard = machine_.keyboard();
  if (keyboard.HasKey()) {
    polls_without_key_ = 0;
    return true;
  }
  Backend& backend = machine_.backend();
  backend.Present();
  // The first fruitless poll of a run stamps its start; output, a delay or another key call sets
  // the count back to 0 and so begins a new run.
  if (polls_without_key_++ == 0) polling_since_ms_ = backend.Millis();
  // With the count already raised for this call, the 1001st poll is the first that can wait,
  // provided 500 ms have gone by.
  const bool long_polling = polls_without_key_ > kPollsBeforeWaiting &&
                            backend.Millis() - polling_since_ms_ >= kPollingMsBeforeWaiting;
  if (long_polling || polls_without_key_ > kPollsAlwaysWaiting) {
    backend.WaitForInput(kPollWaitMs);
    CheckBreak();
    return keyboard.HasKey();
  }
  return false;
}

bool Console::WaitForKey(int timeout_ms) {
  NotPolling();
  CheckBreak();
  Keyboard& keyboard = machine_.keyboard();
  if (keyboard.HasKey()) return true;
  machine_.backend().Present();
  machine_.backend().WaitForInput(timeout_ms);
  CheckBreak();
  return keyboard.HasKey();
}

void Console::Delay(int ms) {
  NotPolling();
  CheckBreak();
  machine_.backend().Present();
  if (ms > 0) machine_.backend().Sleep(ms);
  CheckBreak();
}

void Console::Sound(int hz) {
  machine_.backend().ToneOn(hz);
}
void Console::NoSound() {
  machine_.backend().ToneOff();
}
bool Console::CanSound() const {
  return machine_.backend().CanSound();
}
bool Console::PlainOutput() const {
  return machine_.backend().PlainOutput();
}

void Console::TextMode(int mode) {
  // Any mode other than 7 is taken as 3. Window and attribute are reset before ClrScr because it
  // clears with both.
  machine_.SetVideoMode(mode == 7 ? 7 : 3);
  window_ = TextWindow{};
  attr_ = 0x07;
  ClrScr();
}

int Console::LastMode() const {
  return machine_.VideoMode();
}

}  // namespace vrn::platform
