// The field input editor: every answer the user types is read by InputField.
#pragma once

#include <bitset>
#include <optional>
#include <string>
#include <string_view>

#include "core/calendar.h"
#include "ui/ui.h"

namespace vrn {

using CharSet = std::bitset<256>;
// Characters from..to, and single characters.
CharSet CharRange(unsigned char from, unsigned char to);
CharSet Chars(std::string_view chars);

inline constexpr char kEscChar = '\x1B';
// What a field gives when it is left with Esc.
inline constexpr std::string_view kEscAnswer{&kEscChar, 1};

// The help topics of the field kinds that several dialogues read.
inline constexpr int kDateFieldHelp = 2;      // a date mm-dd-ccyy
inline constexpr int kNotifyFieldHelp = 8;    // days of notice
inline constexpr int kCategoryFieldHelp = 9;  // a category code

// Reads a field of at most max_length (1..50) characters at (column, row) of the current text
// window. The result is the typed text (never longer than max_length; empty when nothing was
// typed), "\x1B" for Esc, "\x1B" + the scan code for F2..F9 (in fields of two or more
// characters), or "\r" for Return when the help topic is 20. A field of 50 characters is a
// description: "/" typed first opens the repetition menu, and the chosen repetition code (a
// blank for none) is left in ui.Stack.LastRepetitionCode, as every field does with its own.
// An extended key in a field that allows the byte 0 counts as the character 0.
std::string InputField(Ui& ui, int column, int row, int max_length, int help_topic,
                       const CharSet& allowed);
// Re-enters a description with the old one as template (Right, End, Home and Left take from it
// or clear); repetition_code is updated by the repetition menu. Ends on Return or Esc ("\x1B").
std::string EditDescription(Ui& ui, std::string_view template_text, char& repetition_code,
                            int column, int row);
// Esc followed by the scan code of F2..F9.
bool IsFunctionKeyResult(std::string_view text);

struct ParsedDate {
  int Month = 0, Day = 0, Year = 0;
  bool Escaped = false;
};
// "mm-dd-ccyy" and "mm-ccyy" texts split at "-", "/" and blanks (SplitDateText),
// each whole part read with the program's integer conversion; true when every attempted conversion
// succeeded (a part that fails stops the ones after it, which stay 0). "\x1B" gives Escaped
// with 1-1-1989.
bool ParseDate(std::string_view text, ParsedDate& date);
bool ParseMonthYear(std::string_view text, ParsedDate& date);

// Reads a date field (mm-dd-ccyy: 10 characters of blanks, "-", "/" and digits) at (column, row)
// until it holds a valid date of 1989..2050 (a two-digit year widened), asking again after
// anything else and after F2..F9. Nothing after Esc.
std::optional<DateParts> ReadDate(Ui& ui, int column, int row, int help_topic);

}  // namespace vrn
