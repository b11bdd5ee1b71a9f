// Screen primitives: hinted prompts, direct writes into the video buffer, the date line, the Yes/No
// conventions, the pause for any key, paging, the message and confirmation pop-ups, and the texts
// of DOS errors.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/calendar.h"
#include "platform/console.h"
#include "ui/input_field.h"
#include "ui/messages.h"
#include "ui/ui.h"
#include "ui/windows.h"

namespace vrn {

// Text output at the cursor through the console.
// The first n characters in key_colour, the rest in rest_colour, which stays set.
void WriteKeyHint(Ui& ui, std::string_view text, int key_colour, int rest_colour, int n);
// A prompt's hint: the first n characters in the key colour, the rest in white.
void WriteHint(Ui& ui, std::string_view text, int n);
// Characters 1 .. n - 1 of the text, the odd-numbered ones in odd_colour, the others in
// even_colour.
void WriteAlternating(Ui& ui, std::string_view text, int n, int even_colour, int odd_colour);
// "(Y/N)" with the letters in letter_colour; the cursor stays right after ")".
void YesNoHint(Ui& ui, int letter_colour, int mark_colour);
// "Yes", "No" or "Esc" for a one-key answer.
void EchoYesNo(Ui& ui, const FieldAnswer& answer);

// Direct writes into the video buffer in the current text attribute; nothing moves the cursor
// or scrolls, and nothing is written past the end of the screen.
void WriteAt(Ui& ui, std::string_view text, int row, int column);
void PaintLastColumn(Ui& ui, int row);
// At the cursor, taken as an absolute screen position; the cursor moves to just after the text.
void WriteKeyHintDirect(Ui& ui, std::string_view text, int key_colour, int rest_colour, int n);

// At column 6 of row 1 of the console's current window: " March 5, 1990" and seven blanks.
// The line shows today's date.
void ShowDateLine(platform::Console& con, PackedDate date);

// A description as the screens show an accepted one: "Rep= X, Desc= " before the text when the
// code is not a blank (any code but the six as a blank).
std::string RepAndDescriptionText(char code, std::string_view text);
// At the cursor: RepAndDescriptionText, one blank, new line.
void ShowRepAndDescription(Ui& ui, char code, std::string_view text);

void ErrorBeep(Ui& ui);    // 775 Hz for 50 ms
void AnswerPause(Ui& ui);  // 400 ms after an echoed answer
void HideCursor(Ui& ui);
void ShowCursor(Ui& ui);
void FlushKeyboard(Ui& ui);
// " Press any key to continue ... " at (column, row) of the text window, or at the cursor when
// either is 0; waits for a key and drops it.
void PressAnyKey(Ui& ui, int column, int row);
// Lines written before the "RETURN for more ... " prompt.
inline constexpr int kLinesPerPage = 23;
// Counts one written line; at 23 waits for Enter (every other key is ignored) and starts again.
void PageLine(Ui& ui, std::uint8_t& line_counter);
// One line in a " Message Window " pop-up until a key is pressed. A text too long for the
// screen (78 characters or more) shows nothing.
void MessageWindow(Ui& ui, std::string_view text, AfterClose after);
// The same for a message that reports a failure or a refusal: where output is not a terminal
// its line also goes to standard error.
void ErrorWindow(Ui& ui, std::string_view text, AfterClose after);
// "Are you sure ?" in a blinking " Confirmation " pop-up that stays open; true for Y.
bool Confirmation(Ui& ui);
void DosErrorMessage(Ui& ui, int code);
// The text DosErrorMessage shows for a code.
std::string DosErrorText(int code);

}  // namespace vrn
