#include "quickadd/quick_add.h"

#include <algorithm>
#include <array>

#include "categories/category_list.h"
#include "core/event_table.h"
#include "core/numbers.h"
#include "core/side_records.h"
#include "core/text.h"
#include "platform/runtime.h"
#include "program/event_file.h"
#include "program/program_state.h"
#include "quickadd/quick_add_menu.h"
#include "ui/colour_names.h"
#include "ui/conflict_check.h"
#include "ui/input_field.h"
#include "ui/messages.h"
#include "ui/primitives.h"
#include "ui/windows.h"

namespace vrn {

namespace {

constexpr std::array<std::string_view, 7> kDayNames = {"SUNDAY",   "MONDAY", "TUESDAY", "WEDNESDAY",
                                                       "THURSDAY", "FRIDAY", "SATURDAY"};

constexpr std::string_view kNotAdded = "Event not added";
constexpr std::string_view kDateForms = " (mm-dd-ccyy, ccyy-mm-dd or a day name, up to 2050).";

// What a date text says (the reasons of a refusal follow it).
enum class DateCheck { kValid, kMissing, kNoDate, kPast };

bool HasControlCharacter(std::string_view text) {
  return std::any_of(text.begin(), text.end(), IsControlChar);
}

// Slots 1.. of the fields after the arguments joined with "*" and split again at the first two.
std::array<std::string, 3> FirstThreeFields(const std::vector<std::string>& args) {
  auto arg = [&args](std::size_t i) { return i < args.size() ? args[i] : std::string(); };
  const std::string joined = arg(0) + "*" + arg(1) + "*" + arg(2);
  // Both searches succeed even with no arguments, since two stars are always joined in. A star
  // inside an argument shifts the rest: "A*B", "C", "D" gives A, B and "C*D".
  const std::size_t first = joined.find('*');
  const std::size_t second = joined.find('*', first + 1);
  return {joined.substr(0, first), joined.substr(first + 1, second - first - 1),
          joined.substr(second + 1)};
}

void Label(platform::Console& con, std::string_view text) {
  con.TextColor(kWhite);
  con.Write(text);
}
void Value(platform::Console& con, std::string_view text) {
  con.TextColor(kYellow);
  con.Write(text);
}

// The confirmation of the direct path, left on the screen for the shell.
void ShowConfirmation(ProgramState& state, const EventRecord& event) {
  platform::Console& con = state.ui.con();
  con.TextBackground(state.Colours.Background);
  const DateParts date = SplitDate(event.Date);
  const int weekday = Weekday(state.YearTypes, date.Month, date.Day, date.Year);
  // Weekday gives 1 for Sunday and 0 for Saturday, while DayName counts from 0 for Sunday: 1
  // becomes 0, and 0 becomes 7 - 1 = 6.
  const int dos_weekday = (weekday == 0 ? 7 : weekday) - 1;
  auto line = [&con](std::string_view label, const std::string& value, std::string_view tail) {
    con.ClrEol();
    Label(con, label);
    Value(con, value);
    Label(con, tail);
    con.WriteLn();
  };
  line("The date is ",
       std::string(DayName(dos_weekday)) + ", " + DecimalText(date.Month) + "/" +
           DecimalText(date.Day) + "/" + DecimalText(date.Year),
       " ");
  line("The category is ", event.CategoryCode.Text(), " ");
  line("It has a ", DecimalText(event.NotifyDays), " day notification period ");
  line("The description is ... ", "", "");
  // The description with its repetition, as the Event section writes an accepted one.
  line("", RepAndDescriptionText(static_cast<char>(event.Repetition), event.Description.Text()),
       " ");
  line("Event added.", "", "");
  con.TextColor(kWhite);
}

// Appends the event in a new last slot, applies the rules every new event goes through and asks
// about clashing events. Returns whether the event was kept; a kept event is saved at once and
// clears EventNotAdded. A Quick Add declined at a clash shows nothing on the screen (the answer
// was seen there); a script is told.
bool AddQuickEvent(ProgramState& state, QuickAddFields& fields) {
  EventTable& table = *state.Events;
  ++table.Count;
  EventRecord& event = table.Slot(table.Count);
  event = EventRecord{};
  event.CategoryCode.Assign(fields.CategoryText);
  event.NotifyDays = static_cast<std::uint8_t>(ReadInteger(fields.NotifyText).value_or(0));
  event.Repetition = static_cast<RepetitionCode>(fields.Repetition);
  event.Date = JoinDate(fields.Year, fields.Month, fields.Day);
  std::string description = fields.Description;
  PadDescription(description);
  event.Description.Assign(description);
  TimeFromDescription(event);
  NoAnnualFeb29(state.ui, event);
  fields.Add = CheckConflicts(state.ui, table, state.Today.Packed, state.YearTypes,
                              CheckedEvent::kPlaced, table.Count, UnansweredClash::kAdds);
  if (!fields.Add) {
    --table.Count;
    state.pc.backend().Announce(kNotAdded, true);
    return false;
  }
  // Saved before anything says it was added: a disk that refuses it is reported first, and the
  // run ends there (the run-time error report, or the DOS error and kExitNotSaved).
  if (!SaveEventTable(state)) platform::Halt(kExitNotSaved);
  state.EventNotAdded = false;
  return true;
}

bool TableFull(const ProgramState& state) {
  return state.Events->Count >= EventTable::kMaxEvents;
}

// The year-first form: exactly four digits, "-", two digits, "-", two digits.
std::optional<ParsedDate> YearFirstDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
  }
  auto number = [text](std::size_t at, std::size_t length) {
    return static_cast<int>(*ReadInteger(text.substr(at, length)));
  };
  ParsedDate date;
  date.Year = number(0, 4);
  date.Month = number(5, 2);
  date.Day = number(8, 2);
  return date;
}

// The month, day and year of a date text, the year widened, when they make a date of the
// calendar's years: month-day-year first, and only a text that reads as no such date is tried
// year first.
std::optional<ParsedDate> CalendarDate(std::string_view text) {
  ParsedDate date;
  std::int32_t year = 0;
  if (ParseDate(text, date) && !date.Escaped) {
    year = date.Year;
    if (IsValidDate(date.Month, date.Day, year)) {
      date.Year = year;
      return date;
    }
  }
  const std::optional<ParsedDate> iso = YearFirstDate(text);
  if (!iso) return std::nullopt;
  // The four digits are the year as it stands: "0090" is not widened to 1990.
  year = iso->Year;
  if (!IsValidDate(iso->Month, iso->Day, year) || year != iso->Year) return std::nullopt;
  return iso;
}

// Checks the date text and, when it is valid, puts the date into the fields.
DateCheck CheckDate(QuickAddFields& fields) {
  if (fields.DateText.empty()) return DateCheck::kMissing;
  if (HasControlCharacter(fields.DateText)) return DateCheck::kNoDate;
  const std::optional<ParsedDate> date = CalendarDate(fields.DateText);
  if (!date) return DateCheck::kNoDate;
  // Before today: today is on or after the day after the date.
  if (DateReached(fields.Today, static_cast<unsigned>(date->Year),
                  static_cast<unsigned>(date->Month), static_cast<unsigned>(date->Day + 1))) {
    return DateCheck::kPast;
  }
  fields.Month = static_cast<std::uint16_t>(date->Month);
  fields.Day = static_cast<std::uint16_t>(date->Day);
  fields.Year = static_cast<std::uint16_t>(date->Year);
  fields.DateText = NumericDateText(date->Year, date->Month, date->Day);
  return DateCheck::kValid;
}

// The codes of the category list, as a line shows them: "MSC, HOL".
std::string CategoryCodes(const CategoryTable& categories) {
  std::string codes;
  const int count = std::clamp<int>(categories.Count, 0, CategoryTable::kMaxCategories);
  for (int i = 1; i <= count; ++i) {
    std::string code = categories.Slot(i).CategoryCode.Text();
    code.erase(0, code.find_first_not_of(' '));
    if (!codes.empty()) codes += ", ";
    codes += PrintableText(code);
  }
  return codes;
}

// What a field refused in the menu says to a script, before the menu asks for it.
void AnnounceRefusals(ProgramState& state, const QuickAddFields& fields) {
  if (!state.ui.con().PlainOutput()) return;
  for (const std::string& line : RefusalLines(fields, state.Categories)) {
    state.pc.backend().Announce(line, true);
  }
}

}  // namespace

bool ReadsAsInteger(std::string_view text) {
  // At most one sign is dropped: "+7" passes, "-" and "+-7" do not. The size of the number is not
  // limited, so callers check the range themselves.
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<std::string> DayNameDate(std::string_view text, const DateRec& today) {
  const auto found = std::find(kDayNames.begin(), kDayNames.end(), text);
  if (found == kDayNames.end()) return std::nullopt;
  // The difference runs from -6 to 6, and adding 7 to zero or less gives 1 to 7 days ahead. On a
  // Wednesday (3), "MONDAY" (1) gives -2 and so 5 days; "WEDNESDAY" gives 0 and so 7.
  const int d = static_cast<int>(found - kDayNames.begin()) - today.DayOfWeek;
  std::uint16_t month = today.Month;
  std::uint16_t year = today.Year;
  auto day = static_cast<std::uint16_t>(today.Day + (d <= 0 ? 7 + d : d));
  // The day may now lie past the end of the month: January 30 plus 5 is day 35, which becomes
  // February 4.
  NormalizeDate(DaysInMonth(month, IsLeapYear(year)), month, day, year);
  return NumericDateText(year, month, day);
}

QuickAddFields ReadQuickAddArguments(const std::vector<std::string>& args, const DateRec& today) {
  QuickAddFields fields;
  fields.Today = today;
  bool date_taken = false, category_taken = false, notify_taken = false;
  for (const std::string& field : FirstThreeFields(args)) {
    const std::size_t length = field.size();
    const bool integer = ReadsAsInteger(field);
    // Length and digits alone decide the slot, and the first field of a kind wins. "HOL" is a
    // category, "7" a notification, and "Party" with its 5 letters is taken for a date, which then
    // fails validation. A field of 4 characters, a 3-digit number or anything over 10 characters
    // is dropped.
    if ((length == 3 && !integer) || ((length == 1 || length == 2) && !integer)) {
      if (!category_taken) fields.CategoryText = field;
      category_taken = true;
    } else if (length >= 5 && length <= 10) {
      if (!date_taken) {
        const std::string upper = UpperText(field);
        fields.DateText = DayNameDate(upper, today).value_or(upper);
      }
      date_taken = true;
    } else if ((length == 1 || length == 2) && integer) {
      if (!notify_taken) fields.NotifyText = field;
      notify_taken = true;
    }
  }
  std::string& description = fields.Description;
  for (std::size_t i = 3; i < args.size(); ++i) {
    // A word the command line could not give in code page 437 is passed over like one that
    // does not fit, so it never reaches the event file.
    if (HasControlCharacter(args[i])) continue;
    // The 1 is for the blank after the word. With 45 characters stored, a 4-letter word just fits
    // (50) and a 5-letter one is skipped, though a shorter word after it can still go in.
    if (description.size() + args[i].size() + 1 <= QuickAddFields::kDescriptionLength) {
      description += args[i] + " ";
    }
  }
  if (!description.empty()) description.pop_back();
  return fields;
}

bool ValidCategory(std::string& text, const CategoryTable& categories) {
  if (text.empty() || HasControlCharacter(text)) return false;
  NormaliseCategoryCode(text);
  return CategoryExists(text, categories);
}

bool ValidNotification(std::string& text) {
  if (text.empty()) return false;
  if (!ReadsAsInteger(text)) {
    // The menu shows an emptied text as "Not found"; a number out of range keeps its text and is
    // shown highlighted instead.
    text.clear();
    return false;
  }
  const std::optional<std::int32_t> days = ReadInteger(text);
  return days && *days >= 0 && *days <= kMaxNotifyDays;
}

bool ValidDate(QuickAddFields& fields) {
  return CheckDate(fields) == DateCheck::kValid;
}

bool ValidDescription(std::string& text) {
  BlankTextToEmpty(text);
  MoveLeadingBlanksToEnd(text);
  return !text.empty();
}

std::vector<std::string> RefusalLines(const QuickAddFields& read, const CategoryTable& categories) {
  QuickAddFields fields = read;
  std::vector<std::string> lines;
  const std::string date = PrintableText(read.DateText);
  switch (CheckDate(fields)) {
    case DateCheck::kMissing:
      lines.push_back("No date was found" + std::string(kDateForms));
      break;
    case DateCheck::kNoDate:
      lines.push_back("The date " + date + " is not a date" + std::string(kDateForms));
      break;
    case DateCheck::kPast:
      lines.push_back("The date " + date + " lies before today, " +
                      NumericDateText(read.Today.Year, read.Today.Month, read.Today.Day) + ".");
      break;
    case DateCheck::kValid:
      break;
  }
  if (!ValidCategory(fields.CategoryText, categories)) {
    const std::string codes = CategoryCodes(categories);
    if (read.CategoryText.empty()) {
      lines.push_back("No category was found" +
                      (codes.empty() ? std::string(", and the category list is empty.")
                                     : " (one of " + codes + ")."));
    } else {
      lines.push_back("The category " + PrintableText(read.CategoryText) +
                      " is not in the category list" +
                      (codes.empty() ? std::string(", which is empty.") : " (" + codes + ")."));
    }
  }
  if (!ValidNotification(fields.NotifyText)) {
    lines.push_back(fields.NotifyText.empty()
                        ? std::string("No notification period was found (0 to 28 days).")
                        : "The notification period " + fields.NotifyText +
                              " is not from 0 to 28 days.");
  }
  if (!ValidDescription(fields.Description)) lines.push_back("No description was found.");
  return lines;
}

void QuickAdd(ProgramState& state) {
  Ui& ui = state.ui;
  platform::Console& con = ui.con();
  state.SectionAfterQuickAdd.reset();
  ScreenBuffer saved{};
  SaveWholeScreen(ui, saved);
  const QuickAddFields read = ReadQuickAddArguments(state.Args, state.Today);
  QuickAddFields fields = read;
  const bool all_valid = ValidCategory(fields.CategoryText, state.Categories) &&
                         ValidNotification(fields.NotifyText) && ValidDate(fields) &&
                         ValidDescription(fields.Description);
  // Cleared once the event is in the table, or when a section is chosen instead.
  state.EventNotAdded = true;

  if (all_valid) {
    if (TableFull(state)) {
      con.TextBackground(state.Colours.Background);
      con.TextColor(kWhite);
      con.ClrEol();
      con.WriteLn(kTableFullMessage);
      return;
    }
    if (AddQuickEvent(state, fields))
      ShowConfirmation(state, state.Events->Slot(state.Events->Count));
    return;
  }
  AnnounceRefusals(state, read);

  // The menu and its pop-ups work on the whole screen; the program's own text window, cursor and
  // colours come back with the screen afterwards.
  const platform::TextWindow window = con.GetWindow();
  const int cursor_x = con.WhereX(), cursor_y = con.WhereY();
  const std::uint8_t attr = con.TextAttr();
  if (TableFull(state)) {
    // Nothing could be saved at the end of the menu: say so before the user fills it in.
    MessageWindow(ui, kTableFullMessage, AfterClose::kWholeScreen);
  } else {
    QuickAddMenu(state, fields);
    if (!fields.Abort) {
      if (AddQuickEvent(state, fields)) MessageWindow(ui, "Event added.", AfterClose::kWholeScreen);
    } else if (state.SectionAfterQuickAdd) {
      state.EventNotAdded = false;
    } else {
      ErrorWindow(ui, kNotAdded, AfterClose::kWholeScreen);
    }
  }
  RestoreWholeScreen(ui, saved);
  InitWindowStack(ui);
  con.Window(window.x1, window.y1, window.x2, window.y2);
  con.GotoXY(cursor_x, cursor_y);
  con.SetTextAttr(attr);
}

}  // namespace vrn
