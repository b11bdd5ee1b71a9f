// The field input editor: every answer the user types is read by InputField.
#pragma once

#include <bitset>
#include <string>
#include <string_view>

#include "ui/ui.h"

namespace vrn {

using CharSet = std::bitset<256>;
// Characters from..to, and single characters.
CharSet CharRange(unsigned char from, unsigned char to);
CharSet Chars(std::string_view chars);

inline constexpr char kEscChar = '\x1B';

// Reads a field of at most max_length (1..50) characters at (column, row) of the current text
// window. The result is the typed text, "\x1B" for Esc, "\x1B" + the scan code for F2..F9 (in
// fields of two or more characters), or "\r" for Return when the help topic is 20. The chosen
// repetition code of a description field is left in ui.Stack.LastRepetitionCode.
std::string InputField(Ui& ui, int column, int row, int max_length, int help_topic,
                       const CharSet& allowed);
// Re-enters a description with the old one as template; repetition_code is updated by the
// repetition menu.
std::string EditDescription(Ui& ui, std::string_view template_text, char& repetition_code,
                            int column, int row);
bool IsFunctionKeyResult(std::string_view text);

struct ParsedDate {
  int Month = 0, Day = 0, Year = 0;
  bool Escaped = false;
};
// "mm-dd-ccyy" and "mm-ccyy" texts; true when every attempted conversion succeeded.
bool ParseDate(std::string_view text, ParsedDate& date);
bool ParseMonthYear(std::string_view text, ParsedDate& date);

}  // namespace vrn
