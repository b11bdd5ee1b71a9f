#include "ui/input_field.h"

#include <algorithm>
#include <cstdlib>

#include "core/calendar.h"
#include "core/event_table.h"
#include "core/numbers.h"
#include "platform/keys.h"
#include "ui/help.h"
#include "ui/primitives.h"
#include "ui/window_stack.h"

namespace vrn {

namespace {

constexpr int kMaxField = 50;
constexpr int kHintWidth = 26;
constexpr int kHintSlashColour = 139;  // light cyan, blinking

struct Key {
  bool extended = false;
  std::uint8_t code = 0;  // the character, or the scan code of an extended key
};

// An extended key arrives as two reads. Both are taken here, or the scan code would pass for a
// typed character on the next read.
Key ReadFieldKey(platform::Console& con) {
  const std::uint8_t first = con.ReadKey();
  if (first != platform::key::kExtended) return Key{false, first};
  return Key{true, con.ReadKey()};
}

bool IsFunctionKeyF2ToF9(std::uint8_t scan) {
  return scan >= platform::scan::kF2 && scan <= platform::scan::kF9;
}

// The repetition code as the field shows it: one of the six codes, anything else as a blank.
char ShownCode(char code) {
  return std::string_view("D5WBMA").find(code) != std::string_view::npos ? code : ' ';
}

// The repetition hint above a description field, or blanks over it. Nothing is written when the
// place lies outside the text window.
void WriteRepetitionHint(Ui& ui, int column, int row, bool shown) {
  platform::Console& con = ui.con();
  con.GotoXY(column, row);
  // Reading the cursor back shows whether the move took effect; if not, the text would land
  // somewhere else.
  if (row < 1 || con.WhereX() != column || con.WhereY() != row) return;
  if (shown) {
    con.Write("(Enter a ");
    WriteKeyHint(ui, "/ for repetition)", kHintSlashColour, 15, 1);
  } else {
    con.Write(std::string(kHintWidth, ' '));
  }
}

// Writes the "Rep= X, Desc= " prefix at (column, row) and moves the field behind it; the Quick Add
// menu's description has it without the blanks.
void WriteRepetitionPrefix(Ui& ui, char code, FieldKind kind, int& column, int& row) {
  platform::Console& con = ui.con();
  const bool narrow = kind == FieldKind::kMenuDescription;
  con.GotoXY(column, row);
  con.Write(narrow ? "Rep=" : "Rep= ");
  con.Write(ShownCode(code));
  con.Write(narrow ? ", Desc=" : ", Desc= ");
  column = con.WhereX();
  row = con.WhereY();
}

}  // namespace

CharSet CharRange(unsigned char from, unsigned char to) {
  CharSet set;
  // The counter is an int because an unsigned char could not pass 255, and a range up to 255 would
  // never end.
  for (int c = from; c <= to; ++c) set.set(static_cast<std::size_t>(c));
  return set;
}

CharSet Chars(std::string_view chars) {
  CharSet set;
  // The cast keeps characters above 127 from becoming negative and then huge indexes.
  for (char c : chars) set.set(static_cast<unsigned char>(c));
  return set;
}

bool AnsweredYes(const FieldAnswer& answer) {
  return answer.Entered() && (answer.Text == "Y" || answer.Text == "y");
}

FieldAnswer InputField(Ui& ui, int column, int row, int max_length, HelpRef help,
                       const CharSet& allowed, FieldKind kind) {
  platform::Console& con = ui.con();
  const std::size_t max = static_cast<std::size_t>(std::clamp(max_length, 1, kMaxField));
  FieldAnswer answer;
  std::string& result = answer.Text;
  con.GotoXY(column, row);
  con.Write(std::string(max, ' '));

  const int start_row = row;
  bool armed = true;
  char code = ' ';
  const bool description = kind == FieldKind::kDescription || kind == FieldKind::kMenuDescription;
  const int hint_column = kind == FieldKind::kMenuDescription ? 29 : 45;
  const int start_column = column;

  for (;;) {
    if (description) WriteRepetitionHint(ui, hint_column, row - 1, armed && result.empty());
    con.GotoXY(column, row);
    con.Write(result);
    const Key key = ReadFieldKey(con);

    if (!key.extended && key.code == '/' && description && armed && result.empty() &&
        ui.RepetitionMenu != nullptr) {
      ui.RepetitionMenu(ui, code, result);
      if (code != ' ') {
        armed = false;
        WriteRepetitionPrefix(ui, code, kind, column, row);
      }
      continue;
    }

    // An extended key is the character 0 to a field that allows it (any key).
    const std::uint8_t ch = key.extended ? 0 : key.code;
    const bool esc = !key.extended && ch == platform::key::kEsc;
    bool return_or_esc = false;
    if ((!key.extended || allowed[0]) && allowed[ch] && result.size() < max) {
      result.push_back(static_cast<char>(ch));
    } else if (!key.extended && ch == platform::key::kBackspace && !result.empty()) {
      result.pop_back();
      con.GotoXY(column, row);
      con.Write(std::string(max, ' '));
      if (column == start_column && result.empty()) armed = true;
    } else if (key.extended) {
      if (key.code == platform::scan::kF1) {
        ShowHelp(ui, help);
      } else if (IsFunctionKeyF2ToF9(key.code) && max >= 2) {
        answer = FieldAnswer{FieldEnd::kFunctionKey, "", key.code};
        break;
      } else {
        ErrorBeep(ui);
      }
    } else if (esc) {
      return_or_esc = true;
    } else if (ch == platform::key::kEnter) {
      if (kind == FieldKind::kKeyOrReturn) {
        answer = FieldAnswer{FieldEnd::kReturn, "", 0};
        break;
      }
      return_or_esc = true;
    } else {
      ErrorBeep(ui);
    }

    // Esc ends every field, also the one that takes it as a key like any other.
    if (esc && (return_or_esc || (max == 1 && result.size() == 1))) {
      answer = FieldAnswer{FieldEnd::kEsc, "", 0};
      break;
    }
    if (max == 1 && result.size() == 1) break;
    if (max >= 2 && return_or_esc) break;
    if (kind == FieldKind::kNumberOrScroll && !key.extended && (ch == '+' || ch == '-') &&
        allowed['+']) {
      break;
    }
  }

  if (description) WriteRepetitionHint(ui, hint_column, start_row - 1, false);
  ui.Stack.LastRepetitionCode = code;
  return answer;
}

FieldAnswer EditDescription(Ui& ui, std::string_view template_text, char& repetition_code,
                            int column, int row) {
  platform::Console& con = ui.con();
  std::string pattern(template_text.substr(0, kMaxField));
  PadDescription(pattern);
  const std::size_t max = kMaxField;
  FieldAnswer answer;
  std::string& result = answer.Text;
  con.GotoXY(column, row);
  con.ClrEol();
  const int start_column = column;
  auto clear_field = [&] {
    con.GotoXY(column, row);
    con.ClrEol();
  };

  for (;;) {
    const bool armed = column == start_column && result.empty();
    WriteRepetitionHint(ui, 45, row - 1, armed);
    con.GotoXY(column, row);
    con.Write(result);
    const Key key = ReadFieldKey(con);

    if (!key.extended) {
      const std::uint8_t ch = key.code;
      if (ch == '/' && armed && ui.RepetitionMenu != nullptr) {
        ui.RepetitionMenu(ui, repetition_code, result);
        if (repetition_code != ' ') {
          WriteRepetitionPrefix(ui, repetition_code, FieldKind::kDescription, column, row);
        }
      } else if (ch >= ' ' && ch <= '~' && result.size() < max) {
        result.push_back(static_cast<char>(ch));
      } else if (ch == platform::key::kBackspace && !result.empty()) {
        result.pop_back();
        clear_field();
      } else if (ch == platform::key::kEsc) {
        answer = FieldAnswer{FieldEnd::kEsc, "", 0};
        break;
      } else if (ch == platform::key::kEnter) {
        break;
      } else {
        ErrorBeep(ui);
      }
      continue;
    }

    switch (key.code) {
      case platform::scan::kF1:
        ShowHelp(ui, HelpTopic::kChangeDescription);
        break;
      case platform::scan::kRight:
        if (result.size() < max) {
          result.push_back(pattern[result.size()]);
        } else {
          ErrorBeep(ui);
        }
        break;
      case platform::scan::kEnd: {
        result += pattern.substr(std::min(result.size(), max));
        const std::size_t last = result.find_last_not_of(' ');
        result.resize(last == std::string::npos ? 0 : last + 1);
        break;
      }
      case platform::scan::kHome:
        result.clear();
        clear_field();
        break;
      case platform::scan::kLeft:
        if (!result.empty()) {
          result.pop_back();
          clear_field();
        } else {
          ErrorBeep(ui);
        }
        break;
      default:
        ErrorBeep(ui);
        break;
    }
  }

  WriteRepetitionHint(ui, 45, row - 1, false);
  return answer;
}

bool ParseDate(std::string_view text, ParsedDate& date) {
  date = ParsedDate{};
  if (text == std::string_view(&kEscChar, 1)) {
    date = ParsedDate{1, 1, 1989, true};
    return true;
  }
  // Each part is converted whole: a part cut to its first four characters would turn a
  // mistyped "19901" into 1990 and accept it.
  const DateTextParts parts = SplitDateText(text.substr(0, 10));
  const std::string* texts[3] = {&parts.Month, &parts.Day, &parts.Year};
  int* fields[3] = {&date.Month, &date.Day, &date.Year};
  for (int i = 0; i < 3; ++i) {
    const std::optional<std::int32_t> value = ReadInteger(*texts[i]);
    if (!value) return false;
    *fields[i] = *value;
  }
  return true;
}

bool ParseMonthYear(std::string_view text, ParsedDate& date) {
  date = ParsedDate{};
  if (text == std::string_view(&kEscChar, 1)) {
    date.Month = 1;
    date.Year = 1989;
    date.Escaped = true;
    return true;
  }
  const auto [month, year] = SplitMonthYearText(text.substr(0, 10));
  const std::optional<std::int32_t> m = ReadInteger(month);
  if (!m) return false;
  date.Month = *m;
  const std::optional<std::int32_t> y = ReadInteger(year);
  if (!y) return false;
  date.Year = *y;
  return true;
}

std::optional<DateParts> ReadDate(Ui& ui, int column, int row, HelpRef help) {
  for (;;) {
    const FieldAnswer answer = InputField(ui, column, row, 10, help, Chars(" -/0123456789"));
    if (answer.Escaped()) return std::nullopt;
    if (!answer.Entered()) continue;
    ParsedDate typed;
    if (!ParseDate(answer.Text, typed)) continue;
    std::int32_t year = typed.Year;
    if (!IsValidDate(typed.Month, typed.Day, year)) continue;
    return DateParts{static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(typed.Month),
                     static_cast<std::uint16_t>(typed.Day)};
  }
}

}  // namespace vrn
