/*
 * Adds an event by asking for description, days of notice and category in turn, for a day picked
 * in the calendar or a date typed from a list display. Both ways in lead to AddEventDialogue,
 * which gathers the answers in a local record and counts it into the table after the last
 * question. The conflict check then works on the placed record, and a refusal lowers Count again.
 * An accepted add sorts the table, so slot numbers noted earlier may no longer hold. In the
 * display by category the table holds one category, so state.DayCounts supplies the per-date and
 * total numbers.
 */
#include "events/event_add.h"

#include <optional>
#include <string>
#include <string_view>

#include "categories/category_list.h"
#include "core/calendar.h"
#include "core/event_table.h"
#include "core/numbers.h"
#include "core/side_records.h"
#include "core/text.h"
#include "events/calendar_display.h"
#include "events/options_menu.h"
#include "events/repetition_menu.h"
#include "events/section_state.h"
#include "platform/console.h"
#include "program/program_state.h"
#include "program/side_files.h"
#include "ui/colour_names.h"
#include "ui/conflict_check.h"
#include "ui/input_field.h"
#include "ui/primitives.h"
#include "ui/window_stack.h"
#include "ui/windows.h"

namespace vrn {

namespace {

std::string DateText(const DateParts& day) {
  return NumericDateText(day.Year, day.Month, day.Day);
}

// The description step; false after Esc.
bool AskDescription(ProgramState& state, const DateParts& day, EventRecord& event) {
  Ui& ui = state.ui;
  platform::Console& con = ui.con();
  con.GotoXY(1, 1);
  con.Write(" Enter description for ");
  con.Write(DateText(day));
  con.Write(" (");
  WriteHint(ui, "F1-Help) ", 2);
  con.WriteLn();
  FieldAnswer answer;
  // A function key or Enter on a blank field asks again, so an event cannot get an empty
  // description. Esc also ends the loop and is sorted out just below.
  do {
    answer = InputField(ui, 2, 2, kMaxDescription, HelpTopic::kDescription, CharRange(' ', '~'),
                        FieldKind::kDescription);
    BlankTextToEmpty(answer.Text);
  } while (answer.ByFunctionKey() || (answer.Entered() && answer.Text.empty()));
  if (answer.Escaped()) return false;
  std::string text = answer.Text;
  MoveLeadingBlanksToEnd(text);
  PadDescription(text);
  // The repetition is taken from ui.Stack and not from the typed text, so nothing may overwrite
  // LastRepetitionCode between the input field and this line.
  event.Repetition = static_cast<RepetitionCode>(ui.Stack.LastRepetitionCode);
  event.Description.Assign(text);
  con.GotoXY(2, 2);
  ShowRepAndDescription(ui, static_cast<char>(event.Repetition), text);
  return true;
}

// The notification step, which also dates the event; false after Esc.
bool AskNotifyDays(ProgramState& state, const DateParts& day, EventRecord& event) {
  Ui& ui = state.ui;
  platform::Console& con = ui.con();
  con.GotoXY(1, 3);
  con.Write(" How many days before ");
  con.Write(DateText(day));
  con.Write(" do you want to start notification? ");
  const int column = con.WhereX();
  const int row = con.WhereY();
  std::int32_t days = 0;
  for (;;) {
    const FieldAnswer answer =
        InputField(ui, column, row, 2, HelpTopic::kNotifyDays, Chars("0123456789"));
    if (answer.Escaped()) return false;
    if (!answer.Entered()) continue;
    // Enter alone means 0 days. Any other text must read as a number from 0 to kMaxNotifyDays, or
    // the field is asked again without a message.
    const std::optional<std::int32_t> number =
        answer.Text.empty() ? std::optional<std::int32_t>(0) : ReadInteger(answer.Text);
    if (number && *number >= 0 && *number <= kMaxNotifyDays) {
      days = *number;
      break;
    }
  }
  event.NotifyDays = static_cast<std::uint8_t>(days);
  con.GotoXY(column, row);
  con.Write(std::to_string(days));
  con.WriteLn();
  // The date is set only in this step; without it the event would keep the date left over in the
  // slot it was copied from.
  event.Date = JoinDate(day.Year, day.Month, day.Day);
  return true;
}

// The category step, repeated while the user re-enters a category that does not exist; false
// when the event is not to be added.
bool AskCategory(ProgramState& state, EventSectionState& section, EventRecord& event) {
  if (state.View == SectionView::kCategory) {
    event.CategoryCode.Assign(section.DisplayedCategory.ShowNext.value_or(""));
    return true;
  }
  Ui& ui = state.ui;
  platform::Console& con = ui.con();
  for (;;) {
    con.GotoXY(1, 4);
    con.Write(" Enter category (");
    WriteHint(ui, "F9-Category list) ", 2);
    const int column = con.WhereX();
    const int row = con.WhereY();
    FieldAnswer answer;
    for (;;) {
      answer = InputField(ui, column, row, kMaxCategoryCode, HelpTopic::kCategoryCode,
                          CharRange(' ', '~'));
      CategoryListOnF9(ui, answer, state.Categories);
      if (answer.Escaped()) return false;
      if (answer.Entered() && IsValidCategoryCode(ui, answer.Text)) break;
    }
    std::string code = answer.Text;
    // CategoryCheck normalises code in place, so the normalised form is stored and not the one
    // typed. Only a Re-enter answer leaves EndStep false and starts another round; Esc at the
    // question ends the step with false, and the event is dropped.
    const CategoryVerdict verdict = CategoryCheck(state, code);
    if (verdict.Accepted) event.CategoryCode.Assign(code);
    if (verdict.EndStep) return verdict.Accepted;
  }
}

}  // namespace

int LiveEventCount(const ProgramState& state) {
  if (state.View != SectionView::kCategory) return state.Events->Count;
  // Only one category is in the table; the day-count table has counted every event.
  const DayCountTable& counts = state.DayCounts;
  int total = 0;
  // The second condition keeps a larger PairCount from indexing past kMaxEvents pairs. Pairs with
  // 3, 1 and 2 events give a total of 6.
  for (int i = 0; i < counts.PairCount && i < EventTable::kMaxEvents; ++i) {
    total += counts.Pairs[static_cast<std::size_t>(i)].Events;
  }
  return total;
}

bool DialogueAboveCursor(const EventSectionState& section) {
  return section.CursorCell.Row > 10;
}

void OpenAddWindow(ProgramState& state, const EventSectionState& section, int rows_shorter) {
  Ui& ui = state.ui;
  CloseAllWindows(ui, ListDisplayActive(state));
  const bool above = DialogueAboveCursor(section);
  const int top = above ? 4 : 13;
  const int bottom = (above ? 9 : 18) - rows_shorter;
  OpenWindow(ui, 4, top, 76, bottom, state.Colours.WindowBackground, WindowStyle::kShadowed, "");
}

void PastDateMessage(ProgramState& state, const EventSectionState& section) {
  Ui& ui = state.ui;
  platform::Console& con = ui.con();
  OpenAddWindow(state, section);
  con.TextColor(kWhite);
  con.Write("    You cannot enter any date before todays date of ");
  con.Write(NumericDateText(state.Today.Packed));
  con.Write("! ");
  con.WriteLn();
  PressAnyKey(ui, 21, 3);
  CloseWindow(ui, AfterClose::kPopUpBelow);
}

bool AddEventDialogue(ProgramState& state, EventSectionState& section, const DateParts& day) {
  Ui& ui = state.ui;
  EventTable& table = *state.Events;
  // The day counts cover every category, so they decide in the display by category. For the text
  // display AddWithDatePrompt has already tested the date; in other views the value already in
  // section.DayIsFull counts.
  if (state.View == SectionView::kCategory) {
    section.DayIsFull = DayCountIsFull(state.DayCounts, day.Year, day.Month, day.Day);
  } else if (state.View == SectionView::kText) {
    section.DayIsFull = false;
  }
  // The event is built behind the last slot; a full table has no room for it.
  if (section.DayIsFull || table.Count < 0 || table.Count >= EventTable::kMaxEvents) return false;

  OpenAddWindow(state, section);
  ShowCursor(ui);
  // This is a copy of the free slot and not a reference, so Esc at any question returns with the
  // table and Count as they were.
  EventRecord event = table.Slot(table.Count + 1);
  if (!AskDescription(state, day, event)) return false;
  if (!AskNotifyDays(state, day, event)) return false;
  if (!AskCategory(state, section, event)) return false;

  // The record is counted before CheckConflicts runs, which is told its slot by table.Count. With
  // 10 events the new one goes to slot 11; a refusal puts Count back to 10, and the record no
  // longer belongs to the table.
  ++table.Count;
  EventRecord& added = table.Slot(table.Count);
  added = event;
  NoAnnualFeb29(ui, added);
  TimeFromDescription(added);
  if (!CheckConflicts(ui, table, state.Today.Packed, state.YearTypes, CheckedEvent::kPlaced,
                      table.Count)) {
    --table.Count;
    return false;
  }
  SortEvents(table, 1, table.Count);
  return true;
}

void AddOnSelectedDay(ProgramState& state, EventSectionState& section) {
  MarkSelectedCell(state, section);
  // The sort after an add moves slots, and the calendar's items name events by slot, so the month
  // has to be expanded again.
  if (AddEventDialogue(state, section, section.Selected)) ExpandMonth(state, section);
  UnmarkSelectedCell(state, section);
}

void AddWithDatePrompt(ProgramState& state, EventSectionState& section, std::int16_t& /*top*/) {
  Ui& ui = state.ui;
  platform::Console& con = ui.con();
  // Count alone would be too low in the display by category. This return comes before any prompt,
  // so there is no date window to close.
  if (LiveEventCount(state) >= EventTable::kMaxEvents) {
    MessageWindow(ui, kTableFullMessage, AfterClose::kWholeScreen);
    return;
  }
  OpenAddWindow(state, section, 3);
  ShowCursor(ui);
  con.GotoXY(1, 1);
  con.Write(" Enter date to add (mm-dd-ccyy, ");
  WriteHint(ui, "F1-Help ", 2);
  WriteHint(ui, "Esc-Exits) ", 3);
  const int column = con.WhereX();
  const int row = con.WhereY();
  if (const std::optional<DateParts> typed = ReadDate(ui, column, row, HelpTopic::kDate)) {
    const std::uint16_t y = typed->Year;
    const std::uint16_t m = typed->Month;
    const std::uint16_t d = typed->Day;
    // Fullness is tested before the past-date test, so a full day in the past gets the message
    // about the full day. In the text display this is the only test of the day, since
    // AddEventDialogue takes it as not full there.
    const bool full = state.View == SectionView::kCategory
                          ? DayCountIsFull(state.DayCounts, y, m, d)
                          : DateIsFull(*state.Events, y, m, d);
    if (full) {
      MessageWindow(ui, "You cannot add any more events onto that date", AfterClose::kPopUpBelow);
    } else if (JoinDate(y, m, d) >= state.Today.Packed) {
      if (AddEventDialogue(state, section, *typed)) {
        state.Colours.PaintedBackground = kRepaintBackground;
        if (state.View == SectionView::kCategory) {
          AdjustDayCount(state.DayCounts, DayCountChange::kEventAdded, y, m, d);
        }
      }
    } else {
      CloseWindow(ui, AfterClose::kPopUpBelow);
      PastDateMessage(state, section);
    }
  }
  HideCursor(ui);
  CloseAllWindows(ui, ListDisplayActive(state));
}

CategoryVerdict CategoryCheck(ProgramState& state, std::string& code) {
  NormaliseCategoryCode(code);
  if (CategoryExists(code, state.Categories)) return {true, true};
  Ui& ui = state.ui;
  platform::Console& con = ui.con();
  OpenWindow(ui, 8, 8, 69, 15, state.Colours.WindowBackground, WindowStyle::kShadowed, "");
  con.Write(" The category ");
  con.Write(code);
  con.WriteLn(" does not exist.");
  con.Write(" Do you want to ");
  const bool room = state.Categories.Count < CategoryTable::kMaxCategories;
  if (room) WriteHint(ui, "Add or ", 1);
  WriteHint(ui, "Re-enter category, (", 1);
  WriteHint(ui, "ESC-Exits) ", 3);
  const int column = con.WhereX();
  const int row = con.WhereY();
  // With the category table full, A is neither offered nor accepted by the field, so the answer A
  // below implies a free slot.
  const CharSet allowed = Chars(room ? "AaRrQq" : "RrQq");
  const FieldAnswer answer = InputField(ui, column, row, 1, HelpTopic::kCategoryMissing, allowed);
  // Esc is turned into Q before the text is looked at, and both reach the last return: not
  // accepted, step ended. A typed r becomes R and sends the user back to the category field.
  const char letter = answer.Escaped() ? 'Q' : UpperChar(answer.Text[0]);
  if (letter == 'A') {
    con.GotoXY(column, row);
    con.Write("Add");
    con.WriteLn();
    return {AddCategory(state, code), true};
  }
  if (letter == 'R') {
    CloseWindow(ui, AfterClose::kPopUpBelow);
    return {false, false};
  }
  return {false, true};
}

// Writes into the window CategoryCheck left open, and relies on it for a normalised code that is
// not in the table yet; duplicates are not tested here.
bool AddCategory(ProgramState& state, const std::string& code) {
  Ui& ui = state.ui;
  platform::Console& con = ui.con();
  con.Write(" Enter description for ");
  con.Write(code);
  con.Write(" (");
  WriteHint(ui, "F1-Help ", 2);
  WriteHint(ui, "Esc-Exits)", 3);
  con.WriteLn();
  const int row = con.WhereY();
  FieldAnswer answer;
  do {
    answer = InputField(ui, 2, row, kMaxCategoryDescription, HelpTopic::kCategoryDescription,
                        CharRange(' ', '~'));
    BlankTextToEmpty(answer.Text);
  } while (answer.ByFunctionKey() || (answer.Entered() && answer.Text.empty()));
  if (answer.Escaped()) return false;
  const std::string& text = answer.Text;
  CategoryTable& categories = state.Categories;
  if (categories.Count < 0 || categories.Count >= CategoryTable::kMaxCategories) return false;
  // The record is filled behind the last one and counted before the save. With 14 of 15 categories
  // in use it lands in slot 15, and Add is not offered from then on.
  CategoryRecord& record = categories.Slot(categories.Count + 1);
  record.CategoryCode.Assign(code);
  record.CategoryText.Assign(StoredCategoryText(text));
  ++categories.Count;
  // The category stays, also when the event it was made for is not added.
  SaveCategories(state);
  return true;
}

}  // namespace vrn
