#include "ui/conflict_check.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "core/side_records.h"
#include "platform/keyboard.h"
#include "ui/colour_names.h"
#include "ui/input_field.h"
#include "ui/pick_list.h"
#include "ui/primitives.h"
#include "ui/windows.h"

namespace vrn {

namespace {

constexpr std::string_view kNoAnnualFeb29Text =
    "February 29 cannot be an annual event, repetition is removed.";

// The help of the two questions, on the full screen.
constexpr HelpRef kSameDayHelp{HelpTopic::kSameDayConflict, AskedFrom::kFullScreen};
constexpr HelpRef kFutureHelp{HelpTopic::kRepetitionConflict, AskedFrom::kFullScreen};

// The text window the pick list's questions draw the scroll marks in.
constexpr int kMarksLeft = 5;
constexpr int kMarksRight = 74;
constexpr int kMarksTop = 3;

std::string_view Question(Clashes which, bool several) {
  if (which == Clashes::kRepetitions) {
    return several ? " The event's repetition crosses these events.  Add event "
                   : " The event's repetition crosses this event.  Add event ";
  }
  return several ? " These events are scheduled for this day too.  Add event "
                 : " This event is scheduled for this day too.  Add event ";
}

// A pop-up without title in the window background with a two-line notice and the Esc hint.
void OpenScanWindow(Ui& ui, int x1, int x2, std::string_view title_line, std::string_view wait,
                    std::string_view esc_hint) {
  OpenWindow(ui, x1, 10, x2, 13, ui.Colours.WindowBackground, WindowStyle::kFramed, "");
  platform::Console& con = ui.con();
  con.TextColor(kWhite);
  con.Write(title_line);
  con.WriteLn();
  con.Write(wait);
  WriteHint(ui, esc_hint, 3);
}

// The pop-up of the clashing events as lines, for a run whose screen nobody sees: every entry
// (there is no scrolling), then the question.
void AnnounceConflicts(Ui& ui, const EventTable& table, const ConflictList& conflicts,
                       Clashes which) {
  platform::Backend& backend = ui.pc.backend();
  for (const std::int16_t slot : conflicts.View()) {
    if (slot < 1 || slot > EventTable::kMaxEvents) continue;
    std::string line = PickLineText(slot, table.Slot(slot));
    line.erase(line.find_last_not_of(' ') + 1);
    backend.Announce(line, false);
  }
  const std::string question(Question(which, conflicts.Count > 1));
  backend.Announce(question + "(Y/N)", false);
}

}  // namespace

bool EscWaiting(Ui& ui) {
  // A script's keys answer the questions that come; none of them is a stop.
  if (ui.pc.keyboard().TypeAheadKept()) return false;
  platform::Console& con = ui.con();
  while (con.KeyPressed()) {
    const std::uint8_t key = con.ReadKey();
    if (key == 0) {
      con.ReadKey();  // an extended key's scan code is no Esc
      continue;
    }
    if (key == static_cast<std::uint8_t>(kEscChar)) return true;
  }
  return false;
}

void NoAnnualFeb29(Ui& ui, EventRecord& record) {
  if (IsAnnualOnFebruary29(record)) {
    // The caller's dialogue goes on in its own pop-up.
    MessageWindow(ui, kNoAnnualFeb29Text, AfterClose::kPopUpBelow);
    record.Repetition = RepetitionCode::kNone;
  }
}

ConflictScan CheckFutureConflicts(Ui& ui, const EventTable& table, PackedDate today,
                                  const YearTypeTable& year_types, int slot, bool scan) {
  OpenScanWindow(ui, 19, 62, " Checking for future scheduling conflicts", "         Please wait  (",
                 "Esc-Exits)");
  ConflictScan found;
  if (scan) {
    found = FutureConflicts(table, year_types, today, slot, [&ui] { return EscWaiting(ui); });
  }
  CloseWindow(ui, AfterClose::kPopUpBelow);
  return found;
}

bool AskAboutConflicts(Ui& ui, const EventTable& table, const ConflictList& conflicts,
                       Clashes which, UnansweredClash end_of_input) {
  platform::Console& con = ui.con();
  const int total = conflicts.Count;
  int first = 1;
  int last = std::min(total, kPickLinesShown);
  con.TextColor(kWhite);
  OpenPickList(ui, total);
  DrawPickLines(ui, first, last, table, conflicts.View());
  con.Write(Question(which, total > 1));
  YesNoHint(ui, ui.KeyColour(), kWhite);
  if (con.PlainOutput()) AnnounceConflicts(ui, table, conflicts, which);
  // A script that stopped short of the answer gives Y when it meant the event to be added;
  // otherwise its Esc and Enter decline.
  std::optional<platform::EndOfInputAnswer> unanswered;
  if (end_of_input == UnansweredClash::kAdds) unanswered.emplace(ui.pc.keyboard(), 'Y');
  con.TextColor(kWhite);
  // The answer is read with the whole screen as text window, one column right of the hint.
  const int column = con.CursorCol() + 1;
  const int row = con.CursorRow();
  const bool scrolls = total > kPickLinesShown;
  const CharSet allowed = Chars(scrolls ? "YNyn+-" : "YNyn");
  FieldAnswer answer;
  for (;;) {
    con.Window(kMarksLeft, kMarksTop, kMarksRight, platform::kRows);
    DrawScrollMarks(ui, total, last, first);
    con.Window(1, 1, platform::kColumns, platform::kRows);
    FlushKeyboard(ui);
    answer = InputField(ui, column, row, 1,
                        which == Clashes::kRepetitions ? kFutureHelp : kSameDayHelp, allowed);
    if (answer.Entered() && (answer.Text == "+" || answer.Text == "-")) {
      ScrollPickList(ui, answer.Text[0], last, first, total, table, conflicts.View());
      continue;
    }
    break;
  }
  CloseWindow(ui, AfterClose::kPopUpBelow);
  return AnsweredYes(answer);
}

bool CheckConflicts(Ui& ui, const EventTable& table, PackedDate today,
                    const YearTypeTable& year_types, CheckedEvent checked, int slot,
                    UnansweredClash end_of_input) {
  const StopRequest esc = [&ui] { return EscWaiting(ui); };
  bool add = true;
  ConflictScan same_day;
  if (checked == CheckedEvent::kPlaced) {
    OpenScanWindow(ui, 23, 59, " Checking for scheduling conflicts", "     Please wait  (",
                   "ESC-Exits)");
    same_day = SameDayConflicts(table, year_types, today, slot, esc);
  }
  // With the same-day check this is its own pop-up; an edit closes its dialogue's pop-up here.
  CloseWindow(ui, AfterClose::kPopUpBelow);
  bool interrupted = same_day.Interrupted;
  if (!same_day.Conflicts.Empty() && !interrupted) {
    add = AskAboutConflicts(ui, table, same_day.Conflicts, Clashes::kSameDay, end_of_input);
  }
  const bool repeats = slot >= 1 && slot <= table.UsedSlots() &&
                       table.Slot(slot).Repetition != RepetitionCode::kNone;
  if (add && repeats) {
    const ConflictScan future =
        CheckFutureConflicts(ui, table, today, year_types, slot, !interrupted);
    interrupted = interrupted || future.Interrupted;
    if (!future.Conflicts.Empty() && !interrupted) {
      add = AskAboutConflicts(ui, table, future.Conflicts, Clashes::kRepetitions, end_of_input);
    }
  }
  // Esc in a scan keeps the event without asking.
  if (interrupted) add = true;
  return add;
}

}  // namespace vrn
