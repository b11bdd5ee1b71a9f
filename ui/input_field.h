// The field input editor: every answer the user types is read by InputField.
#pragma once

#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/calendar.h"
#include "ui/help.h"
#include "ui/ui.h"

namespace vrn {

using CharSet = std::bitset<256>;
// Characters from..to, and single characters.
CharSet CharRange(unsigned char from, unsigned char to);
CharSet Chars(std::string_view chars);

inline constexpr char kEscChar = '\x1B';

// What a field is besides its width, characters and help.
enum class FieldKind {
  kPlain,            // ends on Return (one character long: on its key), Esc or F2..F9
  kDescription,      // an event's description in a pop-up: "/" typed first opens the repetition
                     // menu, whose hint stands above the field from column 45
  kMenuDescription,  // the same in the Quick Add correction menu: the hint from column 29, and
                     // the repetition shown as "Rep=X, Desc=" without blanks
  kNumberOrScroll,   // a number where "+" or "-" ends the field at once: the list it is chosen
                     // from is to scroll
  kKeyOrReturn,      // one key, or Return alone
};

// How a field ended.
enum class FieldEnd {
  kEntered,      // Return, the key of a one-key field, or the sign of a kNumberOrScroll field
  kEsc,          // Esc: nothing was answered
  kFunctionKey,  // one of F2..F9, in a field of two characters or more
  kReturn,       // Return alone in a kKeyOrReturn field
};

// The answer of a field: how it ended, the text typed (for kEntered; never longer than the
// field) and the scan code of the function key (for kFunctionKey).
struct FieldAnswer {
  FieldEnd End = FieldEnd::kEntered;
  std::string Text;
  std::uint8_t FunctionKey = 0;

  bool Entered() const { return End == FieldEnd::kEntered; }
  bool Escaped() const { return End == FieldEnd::kEsc; }
  bool ByFunctionKey() const { return End == FieldEnd::kFunctionKey; }
  bool operator==(const FieldAnswer&) const = default;
};

// A one-key answer Y or y.
bool AnsweredYes(const FieldAnswer& answer);

// Reads a field of at most max_length (1..50) characters at (column, row) of the current text
// window. F1 shows the help; F2..F9 end fields of two or more characters; Esc ends every field,
// also one that takes every key as a character. A description field leaves the repetition chosen
// (a blank for none) in ui.Stack.LastRepetitionCode, as every field does with its own. An
// extended key in a field that allows the byte 0 counts as the character 0.
FieldAnswer InputField(Ui& ui, int column, int row, int max_length, HelpRef help,
                       const CharSet& allowed, FieldKind kind = FieldKind::kPlain);
// Re-enters a description with the old one as template (Right, End, Home and Left take from it
// or clear); repetition_code is updated by the repetition menu. Ends on Return or Esc.
FieldAnswer EditDescription(Ui& ui, std::string_view template_text, char& repetition_code,
                            int column, int row);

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
std::optional<DateParts> ReadDate(Ui& ui, int column, int row, HelpRef help);

}  // namespace vrn
