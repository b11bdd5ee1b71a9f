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
constexpr int kEditHelpTopic = 7;

struct Key {
  bool extended = false;
  std::uint8_t code = 0;  // the character, or the scan code of an extended key
};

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
  if (row < 1 || con.WhereX() != column || con.WhereY() != row) return;
  if (shown) {
    con.Write("(Enter a ");
    WriteKeyHint(ui, "/ for repetition)", kHintSlashColour, 15, 1);
  } else {
    con.Write(std::string(kHintWidth, ' '));
  }
}

// Writes the "Rep= X, Desc= " prefix at (column, row) and moves the field behind it.
void WriteRepetitionPrefix(Ui& ui, char code, bool narrow, int& column, int& row) {
  platform::Console& con = ui.con();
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
  for (int c = from; c <= to; ++c) set.set(static_cast<std::size_t>(c));
  return set;
}

CharSet Chars(std::string_view chars) {
  CharSet set;
  for (char c : chars) set.set(static_cast<unsigned char>(c));
  return set;
}

std::string InputField(Ui& ui, int column, int row, int max_length, int help_topic,
                       const CharSet& allowed) {
  platform::Console& con = ui.con();
  const std::size_t max = static_cast<std::size_t>(std::clamp(max_length, 1, kMaxField));
  std::string result;
  con.GotoXY(column, row);
  con.Write(std::string(max, ' '));

  const int start_column = column;
  const int start_row = row;
  bool armed = true;
  char code = ' ';
  const bool description = max == kMaxField;
  const int hint_column = start_column == 7 ? 29 : 45;
  const int topic = std::abs(help_topic);
  const bool sign_ends = (topic == 1 || topic == 4) && allowed['+'];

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
        WriteRepetitionPrefix(ui, code, start_column == 7, column, row);
      }
      continue;
    }

    // An extended key is the character 0 to a field that allows it (any key).
    const std::uint8_t ch = key.extended ? 0 : key.code;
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
        ShowHelp(ui, help_topic);
      } else if (IsFunctionKeyF2ToF9(key.code) && max >= 2) {
        result = std::string{kEscChar, static_cast<char>(key.code)};
        return_or_esc = true;
      } else {
        ErrorBeep(ui);
      }
    } else if (ch == platform::key::kEsc) {
      result = std::string(kEscAnswer);
      return_or_esc = true;
    } else if (ch == platform::key::kEnter) {
      if (help_topic == 20) result.assign(1, '\r');
      return_or_esc = true;
    } else {
      ErrorBeep(ui);
    }

    if (max == 1 && result.size() == 1) break;
    if (max >= 2 && return_or_esc) break;
    if (sign_ends && !key.extended && (ch == '+' || ch == '-')) break;
  }

  if (description) WriteRepetitionHint(ui, hint_column, start_row - 1, false);
  ui.Stack.LastRepetitionCode = code;
  return result;
}

std::string EditDescription(Ui& ui, std::string_view template_text, char& repetition_code,
                            int column, int row) {
  platform::Console& con = ui.con();
  std::string pattern(template_text.substr(0, kMaxField));
  PadDescription(pattern);
  const std::size_t max = kMaxField;
  std::string result;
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
        if (repetition_code != ' ') WriteRepetitionPrefix(ui, repetition_code, false, column, row);
      } else if (ch >= ' ' && ch <= '~' && result.size() < max) {
        result.push_back(static_cast<char>(ch));
      } else if (ch == platform::key::kBackspace && !result.empty()) {
        result.pop_back();
        clear_field();
      } else if (ch == platform::key::kEsc) {
        result = std::string(kEscAnswer);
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
        ShowHelp(ui, kEditHelpTopic);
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
  return result;
}

bool IsFunctionKeyResult(std::string_view text) {
  return text.size() == 2 && text[0] == kEscChar &&
         IsFunctionKeyF2ToF9(static_cast<std::uint8_t>(text[1]));
}

bool ParseDate(std::string_view text, ParsedDate& date) {
  date = ParsedDate{};
  if (text == kEscAnswer) {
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
  if (text == kEscAnswer) {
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

std::optional<DateParts> ReadDate(Ui& ui, int column, int row, int help_topic) {
  for (;;) {
    const std::string text = InputField(ui, column, row, 10, help_topic, Chars(" -/0123456789"));
    if (text == kEscAnswer) return std::nullopt;
    if (IsFunctionKeyResult(text)) continue;
    ParsedDate typed;
    if (!ParseDate(text, typed) || typed.Escaped) continue;
    std::int32_t year = typed.Year;
    if (!IsValidDate(typed.Month, typed.Day, year)) continue;
    return DateParts{static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(typed.Month),
                     static_cast<std::uint16_t>(typed.Day)};
  }
}

}  // namespace vrn
