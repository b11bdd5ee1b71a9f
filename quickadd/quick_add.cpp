#include "quickadd/quick_add.h"

#include <algorithm>
#include <array>

#include "categories/category_list.h"
#include "core/conflicts.h"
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

bool HasControlCharacter(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
}

// Slots 1.. of the fields after the arguments joined with "*" and split again at the first two.
std::array<std::string, 3> FirstThreeFields(const std::vector<std::string>& args) {
  auto arg = [&args](std::size_t i) { return i < args.size() ? args[i] : std::string(); };
  const std::string joined = arg(0) + "*" + arg(1) + "*" + arg(2);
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
// about clashing events. Returns whether the event was kept; a kept event is saved at once.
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
  fields.Add = CheckConflicts(state.ui, table, state.Date, state.YearTypes, true, table.Count);
  if (!fields.Add) --table.Count;
  // Saved before anything says it was added: a disk that refuses it is reported first, and the
  // run ends there (the run-time error report, or the DOS error and kExitNotSaved).
  if (fields.Add && !SaveEventTable(state)) platform::Halt(kExitNotSaved);
  return fields.Add;
}

bool TableFull(const ProgramState& state) {
  return state.Events->Count >= EventTable::kMaxEvents;
}

}  // namespace

bool ReadsAsInteger(std::string_view text) {
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<std::string> DayNameDate(std::string_view text, const DateRec& today) {
  const auto found = std::find(kDayNames.begin(), kDayNames.end(), text);
  if (found == kDayNames.end()) return std::nullopt;
  const int d = static_cast<int>(found - kDayNames.begin()) - today.DayOfWeek;
  std::uint16_t month = today.Month;
  std::uint16_t year = today.Year;
  auto day = static_cast<std::uint16_t>(today.Day + (d <= 0 ? 7 + d : d));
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
    text.clear();
    return false;
  }
  const std::optional<std::int32_t> days = ReadInteger(text);
  return days && *days >= 0 && *days <= kMaxNotifyDays;
}

bool ValidDate(QuickAddFields& fields) {
  if (fields.DateText.empty() || HasControlCharacter(fields.DateText)) return false;
  ParsedDate date;
  if (!ParseDate(fields.DateText, date) || date.Escaped) return false;
  std::int32_t year = date.Year;
  if (!IsValidDate(date.Month, date.Day, year)) return false;
  // Before today: today is on or after the day after the date.
  if (DateReached(fields.Today, static_cast<unsigned>(year), static_cast<unsigned>(date.Month),
                  static_cast<unsigned>(date.Day + 1))) {
    return false;
  }
  fields.Month = static_cast<std::uint16_t>(date.Month);
  fields.Day = static_cast<std::uint16_t>(date.Day);
  fields.Year = static_cast<std::uint16_t>(year);
  fields.DateText = NumericDateText(year, date.Month, date.Day);
  return true;
}

bool ValidDescription(std::string& text) {
  BlankTextToEmpty(text);
  MoveLeadingBlanksToEnd(text);
  return !text.empty();
}

void QuickAdd(ProgramState& state) {
  Ui& ui = state.ui;
  platform::Console& con = ui.con();
  state.ReminderRequested = false;
  state.EventSectionRequested = false;
  ScreenBuffer saved{};
  SaveWholeScreen(ui, saved);
  QuickAddFields fields = ReadQuickAddArguments(state.Args, state.Date);
  const bool all_valid = ValidCategory(fields.CategoryText, state.Categories) &&
                         ValidNotification(fields.NotifyText) && ValidDate(fields) &&
                         ValidDescription(fields.Description);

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

  // The menu and its pop-ups work on the whole screen; the program's own text window, cursor and
  // colours come back with the screen afterwards.
  const platform::TextWindow window = con.GetWindow();
  const int cursor_x = con.WhereX(), cursor_y = con.WhereY();
  const std::uint8_t attr = con.TextAttr();
  if (TableFull(state)) {
    // Nothing could be saved at the end of the menu: say so before the user fills it in.
    MessageWindow(ui, kTableFullMessage, false);
  } else {
    QuickAddMenu(state, fields);
    if (!fields.Abort) {
      if (AddQuickEvent(state, fields)) MessageWindow(ui, "Event added.", false);
    } else if (!state.ReminderRequested && !state.EventSectionRequested) {
      MessageWindow(ui, "Event not added", false);
    }
  }
  RestoreWholeScreen(ui, saved);
  InitWindowStack(ui);
  con.Window(window.x1, window.y1, window.x2, window.y2);
  con.GotoXY(cursor_x, cursor_y);
  con.SetTextAttr(attr);
}

}  // namespace vrn
