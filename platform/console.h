// The console text layer of the emulated PC, as the programs use it: a text window (an absolute
// rectangle; the cursor, clearing and output are relative to its top-left corner, which is
// (1, 1)), a current text attribute, character and string output that wraps at the window's
// right edge and scrolls the window at its bottom, and the keyboard, delay and speaker.
//
// All text is code page 437 bytes. Output goes straight into the video buffer.
#pragma once

#include <cstdint>
#include <string_view>

namespace vrn::platform {

class Machine;

struct TextWindow {
  int x1 = 1, y1 = 1, x2 = 80, y2 = 25;  // absolute, inclusive
  bool operator==(const TextWindow&) const = default;
};

class Console {
 public:
  explicit Console(Machine& machine);

  // The text window. A rectangle outside the screen (or with x1 > x2, y1 > y2) is ignored.
  // Setting the window moves the cursor to its (1, 1).
  void Window(int x1, int y1, int x2, int y2);
  TextWindow GetWindow() const { return window_; }

  // Cursor, relative to the text window. A position outside the window is ignored.
  void GotoXY(int x, int y);
  int WhereX() const { return cursor_col_ - window_.x1 + 1; }
  int WhereY() const { return cursor_row_ - window_.y1 + 1; }
  // Cursor, absolute screen column and row.
  int CursorCol() const { return cursor_col_; }
  int CursorRow() const { return cursor_row_; }

  // The current text attribute (background x 16 + foreground, bit 7 blink).
  std::uint8_t TextAttr() const { return attr_; }
  void SetTextAttr(std::uint8_t attr) { attr_ = attr; }
  // Foreground 0..15 plus 128 for blink; the background bits stay.
  void TextColor(int color);
  // The value is taken modulo 8 and changes bits 4 to 6 only; foreground and blink stay.
  void TextBackground(int color);

  // Output at the cursor in the current attribute. CR moves to the window's left edge, LF one
  // line down (scrolling at the bottom), BS one column left (not past the left edge), BEL rings
  // the bell; every other byte is a character (its code page 437 glyph). After the right edge
  // the output continues at the start of the next line; below the bottom the window scrolls up.
  void Write(std::string_view text);
  void Write(char c);
  void WriteLn(std::string_view text = {});  // text, then CR LF
  // The same, but every byte is a character, the control bytes too (text from the data files,
  // which must neither move the cursor nor ring the bell: CR shows as its glyph, as in a list).
  void WriteGlyphs(std::string_view text);

  void ClrScr();  // the window with blanks in the current attribute; cursor to (1, 1)
  void ClrEol();  // from the cursor to the window's right edge

  // Keys. ReadKey waits for a key and gives one byte (an extended key is 0, then on the next
  // call its scan code). KeyPressed tells whether a key is waiting without waiting.
  // WaitForKey waits up to timeout_ms for a key and tells whether one is waiting; waiting costs
  // no processor time. A pending Ctrl-Break ends the program (exit code 255) at any of these,
  // and at Delay.
  std::uint8_t ReadKey();
  bool KeyPressed();
  bool WaitForKey(int timeout_ms);

  void Delay(int ms);
  void Sound(int hz);
  void NoSound();
  // Whether a tone can be heard: a program need not wait for one that cannot.
  bool CanSound() const;
  // Whether the output is plain lines that nobody watches as they come (see Backend).
  bool PlainOutput() const;

  // Text modes 3 (80 x 25 colour) and 7 (80 x 25 monochrome): sets the BIOS video mode, the
  // whole screen as window, attribute 07h, and clears the screen.
  void TextMode(int mode);
  int LastMode() const;

 private:
  // A byte of Write: CR, LF, BS and BEL act, every other byte is a character (PutChar).
  void PutGlyph(std::uint8_t ch);
  void PutChar(std::uint8_t ch);
  void LineFeed();
  void ScrollUp();
  void CheckBreak();
  void SyncCursor();
  void NotPolling() { polls_without_key_ = 0; }

  Machine& machine_;
  TextWindow window_;
  int cursor_col_ = 1;
  int cursor_row_ = 1;
  std::uint8_t attr_ = 0x07;
  // A program that polls KeyPressed in a loop for long is waiting for a key: those polls then
  // wait a little each, so that the loop costs no processor time.
  long polls_without_key_ = 0;
  std::int64_t polling_since_ms_ = 0;
};

}  // namespace vrn::platform
