// Screen primitives: hinted prompts, direct writes into the video buffer, the Yes/No
// conventions, the pause for any key, the message and confirmation pop-ups, DOS error texts,
// the printer check, and the furniture of the Event section's screens.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/dos.h"
#include "ui/ui.h"

namespace vrn {

// Text output at the cursor through the console.
void WriteKeyHint(Ui& ui, std::string_view text, int key_colour, int rest_colour, int n);
void WriteAlternating(Ui& ui, std::string_view text, int n, int even_colour, int odd_colour);
void YesNoHint(Ui& ui, int letter_colour, int mark_colour);
void EchoYesNo(Ui& ui, std::string_view answer);

// Direct writes into the video buffer in the current text attribute.
void WriteAt(Ui& ui, std::string_view text, int row, int column);
void PaintLastColumn(Ui& ui, int row);
void WriteKeyHintDirect(Ui& ui, std::string_view text, int key_colour, int rest_colour, int n);

void PadDescription(std::string& text);
void ErrorBeep(Ui& ui);
void AnswerPause(Ui& ui);
void HideCursor(Ui& ui);
void ShowCursor(Ui& ui);
void FlushKeyboard(Ui& ui);
void PressAnyKey(Ui& ui, int column, int row);
void MessageWindow(Ui& ui, std::string_view text, bool keep_window);
bool Confirmation(Ui& ui);
void DosErrorMessage(Ui& ui, int code);
// The text DosErrorMessage shows for a code.
std::string DosErrorText(int code);

// Opens a text file or device ("PRN", "TODAY.PRT"): mode 1 creates or truncates (through a safe
// replace for files), modes 0 and 2 open an existing file for reading. Reports DOS errors with
// DosErrorMessage; a missing file for reading gives nullptr without a message.
std::unique_ptr<platform::DosFile> OpenTextFile(Ui& ui, std::string_view name, int mode);
bool PrinterReady(Ui& ui, bool newline);

void KeyBarBox(Ui& ui);
void KeyBar(Ui& ui, bool calendar_shown, bool list_shown, bool category_shown, bool past_shown);
struct CategoryTable;
void ListHeader(Ui& ui, int category_index, const CategoryTable& categories);

}  // namespace vrn
