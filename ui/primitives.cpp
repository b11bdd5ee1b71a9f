/*
 * Puts prompts, hints and pop-ups on the screen and waits for the keys that answer them. Text goes
 * either through the console at its cursor or, by way of WriteAt, straight into the video buffer;
 * both use the console's text attribute, so a colour set by one helper carries over to the next
 * write. The message pop-ups open a window, write, wait in PressAnyKey and close again. Waits drop
 * older keys first through FlushKeyboard, unless type-ahead is kept.
 */
#include "ui/primitives.h"

#include <algorithm>

#include "core/side_records.h"
#include "platform/doserror.h"
#include "platform/keys.h"
#include "ui/colour_names.h"
#include "ui/input_field.h"
#include "ui/window_stack.h"
#include "ui/windows.h"

namespace vrn {

namespace {

// Setting bit 0x20 folds the case: 'Y' (0x59) becomes 'y' (0x79). Only the first character counts.
bool IsYes(std::string_view answer) {
  return !answer.empty() && (answer[0] | 0x20) == 'y';
}
bool IsNo(std::string_view answer) {
  return !answer.empty() && (answer[0] | 0x20) == 'n';
}

}  // namespace

void WriteKeyHint(Ui& ui, std::string_view text, int key_colour, int rest_colour, int n) {
  platform::Console& con = ui.con();
  // n is held between 0 and the text's length; a negative n would turn into a huge size, and
  // substr throws when it starts past the end.
  const std::size_t keys =
      std::min<std::size_t>(static_cast<std::size_t>(std::max(n, 0)), text.size());
  con.TextColor(key_colour);
  con.Write(text.substr(0, keys));
  con.TextColor(rest_colour);
  con.Write(text.substr(keys));
}

void WriteHint(Ui& ui, std::string_view text, int n) {
  WriteKeyHint(ui, text, ui.KeyColour(), 15, n);
}

void WriteAlternating(Ui& ui, std::string_view text, int n, int even_colour, int odd_colour) {
  platform::Console& con = ui.con();
  const int count = std::min(n - 1, static_cast<int>(text.size()));
  for (int i = 1; i <= count; ++i) {
    con.TextColor(i % 2 == 1 ? odd_colour : even_colour);
    con.Write(text[static_cast<std::size_t>(i - 1)]);
  }
}

// Of the six characters the first five are written: "(", "/" and ")" are odd-numbered and get
// mark_colour, Y and N get letter_colour.
void YesNoHint(Ui& ui, int letter_colour, int mark_colour) {
  WriteAlternating(ui, "(Y/N) ", 6, letter_colour, mark_colour);
}

// An entered answer other than Y or N also shows as "Esc", as does a field ended by a function
// key.
void EchoYesNo(Ui& ui, const FieldAnswer& answer) {
  const bool typed = answer.Entered();
  ui.con().Write(typed && IsYes(answer.Text) ? "Yes" : typed && IsNo(answer.Text) ? "No" : "Esc");
}

// Takes the row before the column, the reverse of GotoXY. A start outside the screen writes
// nothing; text that passes column 80 runs on into the next row, since only the end of the buffer
// stops it.
void WriteAt(Ui& ui, std::string_view text, int row, int column) {
  if (row < 1 || column < 1 || row > platform::kRows || column > platform::kColumns) return;
  platform::VideoBuffer& video = ui.video();
  const std::uint8_t attr = ui.con().TextAttr();
  std::size_t offset = platform::CellOffset(column, row);
  for (char c : text) {
    if (offset + 1 >= platform::kVideoBytes) break;
    video.Set(offset, static_cast<std::uint8_t>(c));
    video.Set(offset + 1, attr);
    offset += 2;
  }
}

void PaintLastColumn(Ui& ui, int row) {
  WriteAt(ui, " ", row, platform::kColumns);
}

// The cursor position is relative to the text window but WriteAt counts from the screen's corner,
// so the two agree only while the window starts at (1, 1).
void WriteKeyHintDirect(Ui& ui, std::string_view text, int key_colour, int rest_colour, int n) {
  platform::Console& con = ui.con();
  const int column = con.WhereX();
  const int row = con.WhereY();
  const std::size_t keys =
      std::min<std::size_t>(static_cast<std::size_t>(std::max(n, 0)), text.size());
  con.TextColor(key_colour);
  WriteAt(ui, text.substr(0, keys), row, column);
  con.TextColor(rest_colour);
  WriteAt(ui, text.substr(keys), row, column + static_cast<int>(keys));
  con.GotoXY(column + static_cast<int>(text.size()), row);
}

void ShowDateLine(platform::Console& con, PackedDate date) {
  con.GotoXY(6, 1);
  con.Write(DateLineText(date));
}

std::string RepAndDescriptionText(char code, std::string_view text) {
  std::string shown;
  if (code != ' ') {
    shown = "Rep= ";
    shown += RepetitionLetter(static_cast<RepetitionCode>(code));
    shown += ", Desc= ";
  }
  shown += text;
  return shown;
}

void ShowRepAndDescription(Ui& ui, char code, std::string_view text) {
  platform::Console& con = ui.con();
  con.WriteGlyphs(RepAndDescriptionText(code, text));
  con.WriteLn(" ");
}

void ErrorBeep(Ui& ui) {
  platform::Console& con = ui.con();
  con.Sound(775);
  con.Delay(50);
  con.NoSound();
}

void AnswerPause(Ui& ui) {
  ui.con().Delay(400);
}

// The shape value depends on the display type, here and in ShowCursor, so each needs its
// monochrome case.
void HideCursor(Ui& ui) {
  ui.pc.SetCursorShape(ui.pc.IsMonochrome() ? 0x4000 : 0x2000);
}

void ShowCursor(Ui& ui) {
  ui.pc.SetCursorShape(ui.pc.IsMonochrome() ? 0x0B0C : 0x0707);
}

// When type-ahead is kept this does nothing, and keys already waiting go on to answer the next
// prompts.
void FlushKeyboard(Ui& ui) {
  if (ui.pc.keyboard().TypeAheadKept()) return;
  platform::Console& con = ui.con();
  while (con.KeyPressed()) con.ReadKey();
}

void PressAnyKey(Ui& ui, int column, int row) {
  platform::Console& con = ui.con();
  if (column != 0 && row != 0) con.GotoXY(column, row);
  con.Write(" Press ");
  WriteHint(ui, "any key to continue ... ", 7);
  FlushKeyboard(ui);
  constexpr int kWaitMs = 60 * 1000;
  // A wait that runs out after a minute just starts again; only a key ends the loop.
  while (!con.WaitForKey(kWaitMs)) {
  }
  // A first byte of 0 announces an extended key, whose second byte must be read too or the next
  // prompt would take it for a key.
  if (ui.pc.keyboard().TypeAheadKept()) {
    // The one key that answers, and nothing after it.
    if (con.ReadKey() == 0) con.ReadKey();
    return;
  }
  FlushKeyboard(ui);
}

namespace {

void ShowMessage(Ui& ui, std::string_view text, AfterClose after, bool error) {
  // Announced before the size check, so a text too long for the window is still passed on.
  ui.pc.backend().Announce(text, error);
  const int length = static_cast<int>(text.size());
  // 31 is the length of the "Press any key" line. The shorter of the two lines is centred over the
  // longer: a text of 11 starts in column 12 of a 31-wide window, while a text of 51 widens the
  // window and moves the prompt to column 12.
  int width = 31, text_column = 2, press_column = 2, extra = 3;
  if (length < 31) {
    text_column = (31 - length) / 2 + 2;
  } else if (length == 31) {
    extra = 4;
  } else {
    width = length;
    press_column = (length - 31) / 2 + 2;
  }
  const int x = (platform::kColumns - width) / 2;
  // From 78 characters on the text no longer fits between the frame's sides.
  if (x <= 0 || length >= 78) return;
  const int right = std::min(x + width + extra, platform::kColumns);
  OpenWindow(ui, x, 5, right, 8, ui.Colours.WindowBackground, WindowStyle::kShadowed,
             " Message Window ");
  ui.con().GotoXY(text_column, 1);
  ui.con().Write(text);
  PressAnyKey(ui, press_column, 2);
  CloseWindow(ui, after);
}

}  // namespace

void MessageWindow(Ui& ui, std::string_view text, AfterClose after) {
  ShowMessage(ui, text, after, false);
}

void ErrorWindow(Ui& ui, std::string_view text, AfterClose after) {
  ShowMessage(ui, text, after, true);
}

bool Confirmation(Ui& ui) {
  platform::Console& con = ui.con();
  // Adding 8 to the background sets the blink bit of the attribute. The window is not closed here,
  // so that is left to the caller.
  OpenWindow(ui, 25, 9, 55, 11, ui.Colours.WindowBackground + 8, WindowStyle::kShadowed,
             " Confirmation ");
  con.TextColor(kYellow);
  con.Write("  Are you sure ? ");
  YesNoHint(ui, ui.KeyColour(), kYellow);
  // The hint leaves the cursor right after ")", so the extra column keeps one blank before the
  // field. Esc gives false, like N.
  const FieldAnswer answer =
      InputField(ui, con.WhereX() + 1, con.WhereY(), 1, HelpTopic::kYesNo, Chars("YNyn"));
  con.TextColor(kWhite);
  return AnsweredYes(answer);
}

std::string DosErrorText(int code) {
  switch (code) {
    case platform::doserr::kPathNotFound:
      return "Path not found!";
    case platform::doserr::kTooManyOpenFiles:
      return "Too many open files!";
    case platform::doserr::kWriteProtected:
      return "Disk is write protected!";
    case platform::doserr::kDriveNotReady:
      return "Drive not ready!";
    case platform::doserr::kUntrustedLink:
      return "A link another user made or could change is not followed!";
    default:
      return "Drive fault!";
  }
}

void DosErrorMessage(Ui& ui, int code) {
  // A background above 7 would make the window blink. The replacement stays in ui.Colours after
  // the message has closed.
  if (ui.Colours.WindowBackground > 7) ui.Colours.WindowBackground = 4;
  ErrorWindow(ui, DosErrorText(code), AfterClose::kWholeScreen);
}

// The caller owns the counter and calls this once for each line written; the 23rd call shows the
// prompt and sets it back to 0.
void PageLine(Ui& ui, std::uint8_t& line_counter) {
  ++line_counter;
  if (line_counter < kLinesPerPage) return;
  platform::Console& con = ui.con();
  con.ClrEol();
  con.Write("Press ");
  WriteHint(ui, "RETURN for more ... ", 6);
  FlushKeyboard(ui);
  for (;;) {
    const std::uint8_t key = con.ReadKey();
    if (key == platform::key::kEnter) break;
    // Dropped so that the scan code is not compared with Enter on the next pass.
    if (key == platform::key::kExtended) con.ReadKey();  // the scan code of an extended key
  }
  FlushKeyboard(ui);
  con.WriteLn();
  line_counter = 0;
}

}  // namespace vrn
