/*
 * Deletes, edits, copies and moves events that are already in the table. Each operation starts
 * either from the calendar, where PickDayEvent offers the events of the selected day, or from a
 * list display, where AskEventNumber and ShowEventAndConfirm settle the event; both yield a slot
 * number, with 0 for nothing chosen. Edits then share EditDialogue, and copies and moves share
 * CopyOrMoveToDate. A slot number holds only until the next deletion or sort, so records needed
 * later are copied first. In the display by category, deletions, copies and moves also keep
 * state.DayCounts in step with the table.
 */
#include "events/event_changes.h"

#include <algorithm>
#include <optional>
#include <string>

#include "categories/category_list.h"
#include "core/calendar.h"
#include "core/event_table.h"
#include "core/numbers.h"
#include "core/side_records.h"
#include "core/text.h"
#include "events/calendar_display.h"
#include "events/event_add.h"
#include "events/options_menu.h"
#include "events/repetition_menu.h"
#include "events/section_state.h"
#include "platform/console.h"
#include "program/park.h"
#include "program/program_state.h"
#include "ui/colour_names.h"
#include "ui/conflict_check.h"
#include "ui/input_field.h"
#include "ui/pick_list.h"
#include "ui/primitives.h"
#include "ui/windows.h"

namespace vrn {

namespace {

// The pick list's questions lie on the full screen.
constexpr HelpRef kWhichEventHelp{HelpTopic::kEventNumber, AskedFrom::kFullScreen};
constexpr HelpRef kSingleEventHelp{HelpTopic::kThisOneEvent, AskedFrom::kFullScreen};
// The list screen shows the events top .. top + 17.
constexpr int kListLinesBelowTop = 17;

// The mark is added on top of the days once notice was given, so kNoticeGivenMark + 5 shows as 5
// and a plain 5 stays 5.
int ShownNotifyDays(int stored) {
  return stored >= kNoticeGivenMark ? stored - kNoticeGivenMark : stored;
}

std::uint8_t WithoutMark(std::uint8_t stored) {
  return static_cast<std::uint8_t>(ShownNotifyDays(stored));
}

void DeleteSlot(EventTable& table, int slot) {
  int index = slot;
  DeleteEvent(table, index);
}

// The edit and copy windows: columns 5 to 77, above the calendar's cursor cell when it lies below
// row 10, otherwise below it.
void OpenEditWindow(ProgramState& state, const EventSectionState& section, int rows_shorter) {
  const bool above = DialogueAboveCursor(section);
  const int top = above ? 4 : 15;
  const int bottom = (above ? 10 : 21) - rows_shorter;
  OpenWindow(state.ui, 5, top, 77, bottom, state.Colours.WindowBackground, WindowStyle::kShadowed,
             "");
}

void CloseListPopUps(ProgramState& state) {
  HideCursor(state.ui);
  CloseAllWindows(state.ui, ListDisplayActive(state));
}

// The first slot holding exactly this record (the sort may have moved it).
int FindRecord(const EventTable& table, const EventRecord& record) {
  for (int i = 1; i <= table.UsedSlots(); ++i) {
    if (table.Slot(i) == record) return i;
  }
  // Slots count from 1, so 0 means not found; EditByNumber tests for it before it parks the event.
  return 0;
}

void CountOnDate(ProgramState& state, DayCountChange change, PackedDate date) {
  const DateParts d = SplitDate(date);
  AdjustDayCount(state.DayCounts, change, d.Year, d.Month, d.Day);
}

}  // namespace

std::string_view TransferWord(Transfer transfer) {
  return transfer == Transfer::kMove ? "Move" : "Copy";
}

// Returns the slot of the chosen event, or 0 when the day has none or the user backs out. It works
// from the calendar's display items, so these must match the table: an item left from before a
// sort could name another event.
int PickDayEvent(ProgramState& state, EventSectionState& section, std::string_view operation) {
  Ui& ui = state.ui;
  platform::Console& con = ui.con();
  const EventTable& table = *state.Events;
  // Copies are not held to the per-date limit, so a day may carry more own events than the list
  // has room for: the first ones are listed.
  section.PickList.clear();
  for (int i = 1; i <= section.Items.ItemCount; ++i) {
    const DisplayItem& item = section.Items.Item(i);
    // A repetition shown on this day comes from an event with a date of its own, so only the
    // events themselves are offered here.
    if (item.Day != section.Selected.Day || item.IsRepetition != 0) continue;
    if (static_cast<int>(section.PickList.size()) >= EventSectionState::kMaxPick) break;
    section.PickList.push_back(item.Slot);
  }
  const int total = static_cast<int>(section.PickList.size());
  section.DayEntryCount = static_cast<std::int16_t>(total);
  if (total == 0) return 0;
  // PickFirst and PickLast are positions in PickList counted from 1, not slot numbers; they mark
  // the part of the list on screen.
  section.PickFirst = 1;
  section.PickLast = std::min(total, kPickLinesShown);
  OpenPickList(ui, total);
  DrawPickLines(ui, section.PickFirst, section.PickLast, table, section.PickList);

  if (total == 1) {
    con.Write(' ');
    con.Write(operation);
    con.Write(" the event ");
    YesNoHint(ui, ui.KeyColour(), kWhite);
    const int column = con.WhereX() + 1;
    const int row = con.WhereY();
    const FieldAnswer answer = InputField(ui, column, row, 1, kSingleEventHelp, Chars("YyNn"));
    if (!AnsweredYes(answer)) return 0;
    con.GotoXY(column, row);
    EchoYesNo(ui, answer);
    return section.PickList.front();
  }

  con.Write(' ');
  con.Write(operation);
  con.Write(" which event (");
  WriteHint(ui, "Esc-Exits) ... ", 3);
  const int column = con.WhereX();
  const int row = con.WhereY();
  const bool scrolls = total > kPickLinesShown;
  const CharSet allowed = Chars(scrolls ? "+-0123456789" : "0123456789");
  for (;;) {
    con.Window(5, 3, 74, 25);
    DrawScrollMarks(ui, total, section.PickLast, section.PickFirst);
    const FieldAnswer answer = InputField(ui, column, row, 3, kWhichEventHelp, allowed,
                                          scrolls ? FieldKind::kNumberOrScroll : FieldKind::kPlain);
    if (answer.Escaped()) return 0;
    if (!answer.Entered()) continue;
    // A sign anywhere in the answer makes it a scroll command, and digits typed with it are
    // ignored.
    const std::size_t sign = answer.Text.find_first_of("+-");
    if (sign != std::string::npos) {
      ScrollPickList(ui, answer.Text[sign], section.PickLast, section.PickFirst, total, table,
                     section.PickList);
      continue;
    }
    const std::optional<std::int32_t> number = ReadInteger(answer.Text);
    if (!number) continue;
    if (*number == 0) return 0;
    // Only the events shown can be chosen.
    const auto first = section.PickList.begin() + (section.PickFirst - 1);
    const auto last = section.PickList.begin() + section.PickLast;
    // The typed number is compared with the slot numbers in PickList, not with line positions.
    // With PickFirst 3 and PickLast 12 the search covers indexes 2 to 11, the entries on screen.
    if (std::find(first, last, *number) != last) return *number;
  }
}

int AskEventNumber(ProgramState& state, std::string_view operation, int top, int count) {
  Ui& ui = state.ui;
  platform::Console& con = ui.con();
  OpenWindow(ui, 15, 1, 65, 3, state.Colours.WindowBackground, WindowStyle::kFramed, "");
  con.Write(" Enter the number to ");
  con.Write(operation);
  con.Write(" (");
  WriteHint(ui, "Esc-Exits) ", 3);
  const int column = con.WhereX();
  const int row = con.WhereY();
  int chosen = 0;
  for (;;) {
    const FieldAnswer answer =
        InputField(ui, column, row, 3, HelpTopic::kEventNumber, Chars("0123456789"));
    if (answer.Escaped()) break;
    if (!answer.Entered()) continue;
    const std::optional<std::int32_t> number = ReadInteger(answer.Text);
    if (!number) continue;
    if (*number == 0) break;
    // The number typed is the slot itself and must lie both on the screen and in the table: with
    // top 5 it may run from 5 to 22, or only to 10 when count is 10. Other numbers ask again
    // without a message.
    if (*number >= top && *number <= top + kListLinesBelowTop && *number <= count) {
      chosen = *number;
      break;
    }
  }
  CloseWindow(ui, AfterClose::kWholeScreen);
  return chosen;
}

bool ShowEventAndConfirm(ProgramState& state, int slot, std::string_view operation) {
  // A slot of 0 from AskEventNumber ends here, so callers can pass its answer on untested and
  // treat false as a refusal.
  if (slot <= 0 || slot > state.Events->UsedSlots()) return false;
  Ui& ui = state.ui;
  platform::Console& con = ui.con();
  const EventRecord& event = state.Events->Slot(slot);
  OpenWindow(ui, 5, 8, 75, 14, state.Colours.WindowBackground, WindowStyle::kShadowed, "");
  con.Write(' ');
  ShowRepAndDescription(ui, static_cast<char>(event.Repetition), event.Description.View());
  con.Write(' ');
  con.Write(NumericDateText(event.Date));
  con.Write("   with a");
  con.Write(' ');
  con.Write(std::to_string(ShownNotifyDays(event.NotifyDays)));
  con.WriteLn(" day notification period");
  con.Write(" and it is in category...  ");
  con.WriteGlyphs(event.CategoryCode.View());
  con.WriteLn();
  std::string name(operation);
  if (!name.empty()) name[0] = UpperChar(name[0]);
  con.Write(' ');
  con.Write(name);
  con.Write(" the event ");
  YesNoHint(ui, ui.KeyColour(), kWhite);
  const FieldAnswer answer =
      InputField(ui, con.WhereX() + 1, con.WhereY(), 1, HelpTopic::kYesNo, Chars("YyNn"));
  CloseWindow(ui, AfterClose::kWholeScreen);
  return AnsweredYes(answer);
}

void DeleteFromDay(ProgramState& state, EventSectionState& section) {
  MarkSelectedCell(state, section);
  const int slot = PickDayEvent(state, section, " Delete");
  // Confirmation is asked only after an event was picked. The month is expanded after the deletion
  // because its items hold slot numbers, which a deletion can shift.
  if (slot > 0 && Confirmation(state.ui)) {
    DeleteSlot(*state.Events, slot);
    ExpandMonth(state, section);
  }
  UnmarkSelectedCell(state, section);
}

void DeleteByNumber(ProgramState& state, EventSectionState& /*section*/, std::int16_t& top) {
  ShowCursor(state.ui);
  EventTable& table = *state.Events;
  const int slot = AskEventNumber(state, "delete", top, table.Count);
  if (ShowEventAndConfirm(state, slot, "delete") && Confirmation(state.ui)) {
    // The day count is adjusted before DeleteSlot, because afterwards the slot no longer holds
    // this event and its date could not be read.
    if (state.View == SectionView::kCategory)
      CountOnDate(state, DayCountChange::kEventRemoved, table.Slot(slot).Date);
    DeleteSlot(table, slot);
    // The list is one event shorter, so top steps back by one, but not below 1, to keep it from
    // pointing past the end.
    if (top > 1) --top;
    state.Colours.PaintedBackground = kRepaintBackground;
  }
  CloseListPopUps(state);
}

void EditFromDay(ProgramState& state, EventSectionState& section) {
  MarkSelectedCell(state, section);
  const int slot = PickDayEvent(state, section, "Edit");
  if (slot > 0) EditDialogue(state, section, 0, slot);
  UnmarkSelectedCell(state, section);
}

void EditByNumber(ProgramState& state, EventSectionState& section, std::int16_t& top) {
  ShowCursor(state.ui);
  EventTable& table = *state.Events;
  const int slot = AskEventNumber(state, "edit", top, table.Count);
  if (ShowEventAndConfirm(state, slot, "edit")) {
    const EditResult edit = EditDialogue(state, section, 1, slot);
    // The sort (and a parked event) may have moved slots the calendar's items still name.
    if (edit.Accepted) state.Colours.PaintedBackground = kRepaintBackground;
    // An event that left the displayed category waits beside the other categories until the
    // view ends, and VRN.DAT takes its new form at once (so that a run ended in the view cannot
    // bring back both forms); should it not be parked, it stays in the list.
    if (edit.Accepted && state.View == SectionView::kCategory &&
        section.DisplayedCategory.ShowNext != edit.NewCategory && edit.Slot > 0 &&
        ParkEvent(state, table.Slot(edit.Slot))) {
      DeleteSlot(table, edit.Slot);
      if (top > 1) --top;
      SaveTableWithParked(state);
    }
  }
  CloseListPopUps(state);
}

// Keeps the answers in local variables, so Esc at any question returns with the event unchanged;
// apart from a trial of the new repetition, the event is written only after the conflict check has
// agreed. The result carries the new category and the event's slot after the sort.
EditResult EditDialogue(ProgramState& state, EventSectionState& section, int depth_to_keep,
                        int slot) {
  Ui& ui = state.ui;
  platform::Console& con = ui.con();
  EventTable& table = *state.Events;
  EditResult result;
  if (slot <= 0 || slot > table.UsedSlots()) return result;
  EventRecord& event = table.Slot(slot);
  CloseWindowsDownTo(ui, depth_to_keep);
  OpenEditWindow(state, section, 0);
  ShowCursor(ui);

  // Description and repetition.
  con.Write(' ');
  ShowRepAndDescription(ui, static_cast<char>(event.Repetition), event.Description.View());
  con.Write(" Enter new description (");
  WriteHint(ui, "RETURN=NO CHANGE) ", 6);
  con.WriteLn();
  const int description_row = con.WhereY();
  std::string old_description = event.Description.Text();
  PadDescription(old_description);
  char new_repetition = static_cast<char>(event.Repetition);
  const FieldAnswer retyped =
      EditDescription(ui, old_description, new_repetition, 2, description_row);
  if (retyped.Escaped()) return result;
  std::string description = retyped.Text;
  // Blanks alone say as little as Return: the old description stays.
  BlankTextToEmpty(description);
  MoveLeadingBlanksToEnd(description);
  if (description.empty()) description = old_description;
  PadDescription(description);
  con.GotoXY(2, description_row);
  ShowRepAndDescription(ui, new_repetition, description);

  // Notification days.
  const int old_notify = event.NotifyDays;
  con.Write(" How many days prior do you wish to start notification? (");
  WriteHint(ui, "RETURN=" + std::to_string(ShownNotifyDays(old_notify)) + ") ", 6);
  const int notify_column = con.WhereX();
  const int notify_row = con.WhereY();
  int notify = old_notify;
  for (;;) {
    const FieldAnswer answer =
        InputField(ui, notify_column, notify_row, 2, HelpTopic::kNotifyDays, Chars("0123456789"));
    if (answer.Escaped()) return result;
    if (!answer.Entered()) continue;
    const std::optional<std::int32_t> number =
        answer.Text.empty() ? std::optional<std::int32_t>(old_notify) : ReadInteger(answer.Text);
    if (!number) continue;
    notify = *number;
    // Return alone hands back the stored value, which may carry the mark: kNoticeGivenMark + 3
    // becomes 3 and passes the range test. The edit thus drops the mark, and only the step for an
    // event of today puts one on again.
    if (notify > kMaxNotifyDays && notify == old_notify) notify -= kNoticeGivenMark;
    if (notify >= 0 && notify <= kMaxNotifyDays) break;
  }
  con.GotoXY(notify_column, notify_row);
  con.Write(std::to_string(notify));
  con.WriteLn();
  // The notice of an event of today counts as given, as the reminder would have marked it.
  if (event.Date == state.Today.Packed) notify += kNoticeGivenMark;

  // Category.
  std::string category;
  bool accepted = false;
  for (;;) {
    con.GotoXY(1, 5);
    con.Write(" Enter category (");
    WriteHint(ui, "RETURN=" + event.CategoryCode.Text() + ", ", 6);
    WriteHint(ui, "F9-Category list) ", 2);
    const int column = con.WhereX();
    const int row = con.WhereY();
    for (;;) {
      FieldAnswer answer = InputField(ui, column, row, kMaxCategoryCode, HelpTopic::kCategoryCode,
                                      CharRange(' ', '~'));
      CategoryListOnF9(ui, answer, state.Categories);
      if (answer.Escaped()) return result;
      if (!answer.Entered()) continue;
      category = answer.Text;
      if (category.empty() || IsValidCategoryCode(ui, category)) break;
    }
    // The kept category goes through CategoryCheck as well, so an event whose category is not in
    // the table brings up the question about it.
    if (category.empty()) category = event.CategoryCode.Text();
    const CategoryVerdict verdict = CategoryCheck(state, category);
    accepted = verdict.Accepted;
    if (verdict.EndStep) break;
  }
  if (!accepted) return result;

  const RepetitionCode old_repetition = event.Repetition;
  const auto repetition = static_cast<RepetitionCode>(new_repetition);
  bool keep = true;
  // Only a change to another repetition calls for the check. The new code is put in the slot
  // first, as CheckConflicts is given the table and the slot number; on a refusal the old one goes
  // back, and since no other field is written yet, the event is as before.
  if (repetition != old_repetition && repetition != RepetitionCode::kNone) {
    event.Repetition = repetition;
    keep = CheckConflicts(ui, table, state.Today.Packed, state.YearTypes,
                          CheckedEvent::kRepetitionChanged, slot);
  }
  if (!keep) {
    event.Repetition = old_repetition;
    return result;
  }
  event.Repetition = repetition;
  event.Description.Assign(description);
  // Days and mark share one byte, so kMaxNotifyDays plus kNoticeGivenMark must not exceed 255.
  event.NotifyDays = static_cast<std::uint8_t>(notify);
  event.CategoryCode.Assign(category);
  NoAnnualFeb29(ui, event);
  TimeFromDescription(event);
  // event refers to a slot, and after the sort that slot may hold another record, so a copy is
  // kept for FindRecord to search for. Of two identical records either will do.
  const EventRecord edited = event;
  SortEvents(table, 1, table.Count);
  result.Accepted = true;
  result.NewCategory = category;
  result.Slot = FindRecord(table, edited);
  return result;
}

void CopyOrMoveFromDay(ProgramState& state, EventSectionState& section, Transfer transfer) {
  MarkSelectedCell(state, section);
  const int slot = PickDayEvent(state, section, TransferWord(transfer));
  if (slot > 0) {
    // The calendar has no list to scroll, so the top index CopyOrMoveToDate asks for is a
    // throwaway here.
    std::int16_t unused_top = 1;
    CopyOrMoveToDate(state, section, transfer, slot, unused_top);
  }
  UnmarkSelectedCell(state, section);
}

void CopyOrMoveByNumber(ProgramState& state, EventSectionState& section, Transfer transfer,
                        std::int16_t& top) {
  Ui& ui = state.ui;
  EventTable& table = *state.Events;
  const std::string_view operation = TransferWord(transfer);
  // A copy needs a free slot and a move does not, so only the copy is refused early. In the
  // display by category table.Count would be too low, hence LiveEventCount.
  if (transfer == Transfer::kCopy && LiveEventCount(state) >= EventTable::kMaxEvents) {
    MessageWindow(ui, kTableFullMessage, AfterClose::kWholeScreen);
    return;
  }
  OpenWindow(ui, 15, 1, 65, 3, state.Colours.WindowBackground, WindowStyle::kBare, "");
  ShowCursor(ui);
  const int slot = AskEventNumber(state, operation, top, table.Count);
  if (ShowEventAndConfirm(state, slot, operation)) {
    CopyOrMoveToDate(state, section, transfer, slot, top);
    state.Colours.PaintedBackground = kRepaintBackground;
  }
  CloseListPopUps(state);
}

void CopyOrMoveToDate(ProgramState& state, EventSectionState& section, Transfer transfer, int slot,
                      std::int16_t& top) {
  Ui& ui = state.ui;
  platform::Console& con = ui.con();
  EventTable& table = *state.Events;
  if (slot <= 0 || slot > table.UsedSlots()) return;
  const bool move = transfer == Transfer::kMove;
  OpenEditWindow(state, section, 3);
  con.Write(' ');
  con.Write(TransferWord(transfer));
  con.Write(" to what date (mm-dd-ccyy, ");
  WriteHint(ui, "F1-Help ", 2);
  WriteHint(ui, "Esc-Exits) ", 3);
  const int column = con.WhereX();
  const int row = con.WhereY();
  const std::optional<DateParts> typed = ReadDate(ui, column, row, HelpTopic::kDate);
  if (!typed) return;
  const PackedDate date = JoinDate(typed->Year, typed->Month, typed->Day);
  if (date < state.Today.Packed) {
    CloseAllWindows(ui, ListDisplayActive(state));
    PastDateMessage(state, section);
    return;
  }

  // Copied by value, because a move deletes the slot and a refused move needs the old record, mark
  // included, to put it back.
  const EventRecord source = table.Slot(slot);
  EventRecord placed = source;
  // Notice given for the old date says nothing about the new one, so the placed event starts
  // without the mark.
  placed.NotifyDays = WithoutMark(source.NotifyDays);
  placed.Date = date;

  if (state.View == SectionView::kArchive) {
    // The table holds the archive: the copy waits beside it and joins the live events when the
    // list of past events ends.
    NoAnnualFeb29(ui, placed);
    ParkEvent(state, placed);
    return;
  }

  // A move takes its event out before the new one is placed behind the last slot, so that a full
  // table keeps within its 725 slots.
  if (!move && table.Count >= EventTable::kMaxEvents) {
    MessageWindow(ui, kTableFullMessage, AfterClose::kPopUpBelow);
    return;
  }
  const std::int16_t former_top = top;
  if (move) {
    // With 725 events a move goes down to 724 here, and the placed event takes slot 725 again. The
    // slot number must not be used below this point, as it no longer names the source.
    DeleteSlot(table, slot);
    if ((state.View == SectionView::kText || state.View == SectionView::kCategory) && top > 1)
      --top;
  }
  ++table.Count;
  table.Slot(table.Count) = placed;
  NoAnnualFeb29(ui, table.Slot(table.Count));
  const bool keep = CheckConflicts(ui, table, state.Today.Packed, state.YearTypes,
                                   CheckedEvent::kPlaced, table.Count);
  if (!keep) {
    --table.Count;
    // A refused move undoes both halves: of 10 events 9 were left after the deletion, the placed
    // one made 10, dropping it gives 9 and the source makes 10 again. top goes back too, since the
    // list is as long as before.
    if (move) {
      table.Slot(++table.Count) = source;
      top = former_top;
    }
  } else if (state.View == SectionView::kCategory) {
    // The day-count table stays the record of every date's events while the view runs.
    if (move) CountOnDate(state, DayCountChange::kEventRemoved, source.Date);
    // A move from May 1 to May 3 takes one off the first day's count and adds one to the second; a
    // copy only adds. After a refusal neither count changes.
    CountOnDate(state, DayCountChange::kEventAdded, date);
  }
  // Needed after a refused move too, because the source was put back behind the last slot and not
  // at its old place.
  SortEvents(table, 1, table.Count);
  ExpandMonth(state, section);
}

}  // namespace vrn
