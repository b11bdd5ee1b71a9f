/*
 * Shows the event table as a list of eighteen lines and runs the keys pressed on it. A view draws
 * its fixed rows, sets state.View and enters RunListDisplay, which alternates DrawList and
 * ListKeys until the user leaves or asks for the menu. state.View decides which keys, hints and
 * title apply, so it must be set before that loop starts. The key handlers leave their results in
 * the section state: Scrolled lets the next drawing shift the rows, and PendingLetter hands a
 * command to the menu.
 */
#include "events/text_display.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "categories/category_list.h"
#include "core/calendar.h"
#include "core/side_records.h"
#include "core/text.h"
#include "events/calendar_display.h"
#include "events/event_add.h"
#include "events/event_changes.h"
#include "events/key_bar.h"
#include "events/options_menu.h"
#include "events/past_view.h"
#include "events/section_state.h"
#include "platform/keys.h"
#include "program/confirm_exit.h"
#include "program/program_state.h"
#include "ui/clock.h"
#include "ui/colour_names.h"
#include "ui/help.h"
#include "ui/primitives.h"
#include "ui/windows.h"

namespace vrn {

namespace {

constexpr int kFirstListRow = 4;
constexpr int kLastListRow = 21;
constexpr int kListLines = 18;
// This is also the distance from the first to the last line shown: with 30 events the last page
// starts at 13 and shows 13 to 30.
constexpr int kPageStep = 17;  // a page moves one line less than it shows
constexpr int kHintRow = 23;
constexpr int kHintEndColumn = 76;
// The 17 rows that a one-line scroll moves: 17 x 160 bytes.
constexpr std::size_t kScrollBytes = 2720;

// The weekday text of a list line by Weekday (0 = Saturday .. 6 = Friday); the last blank is
// covered by the date.
constexpr std::array<std::string_view, 7> kWeekdayTexts = {
    " Saturday   ", " Sunday     ", " Monday     ", " Tuesday    ",
    " Wednesday  ", " Thursday   ", " Friday     "};

std::string RightAligned(int value, std::size_t width) {
  std::string text = std::to_string(value);
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

// Today's date changes at midnight while the list waits: the date line is renewed, and with it
// the title of the view that shares row 1 with it.
void CheckListDate(ProgramState& state, const EventSectionState& section) {
  if (!RenewToday(state)) return;
  platform::Console& con = state.ui.con();
  // The waiting list needs its window, cursor and colour back. The window is restored before the
  // cursor because x and y were read while it was in force.
  const platform::TextWindow window = con.GetWindow();
  const int x = con.WhereX();
  const int y = con.WhereY();
  const std::uint8_t attr = con.TextAttr();
  con.Window(1, 1, platform::kColumns, platform::kRows);
  con.SetTextAttr(ListAttr(state));
  ShowDateLine(con, state.Today.Packed);
  DrawListTitle(state, section);
  con.Window(window.x1, window.y1, window.x2, window.y2);
  con.GotoXY(x, y);
  con.SetTextAttr(attr);
}

// The Alt-key letters a list display does not run: the calendar's own commands, the display
// that is already shown, and what the past list cannot do.
bool AltLetterBarred(const ProgramState& state, char letter) {
  // This 'A' comes from Alt-A and is a menu letter; the plain key A goes to ListLetterKey instead
  // and adds an event.
  if (letter == 'A' && state.Colours.IsColour == 0) return true;
  if (std::string_view("BFJR").find(letter) != std::string_view::npos) return true;
  if (state.View == SectionView::kText && letter == 'T') return true;
  if (state.View == SectionView::kArchive && (letter == 'U' || letter == 'V')) return true;
  return false;
}

// An extended key of the list; false when it is refused.
bool ListExtendedKey(ProgramState& state, EventSectionState& section, std::uint8_t scan,
                     std::int16_t& top, ListEnd& end) {
  const int count = state.Events->Count;
  int t = top;
  bool handled = true;
  switch (scan) {
    case platform::scan::kF1:
      ShowHelp(state.ui, {state.View == SectionView::kArchive ? HelpTopic::kPastEvents
                                                              : HelpTopic::kEventList,
                          AskedFrom::kFullScreen});
      break;
    case platform::scan::kF2:
      end = ListEnd::kToMenu;
      break;
    case platform::scan::kUp:
      t = t - 1;
      if (t < 1) {
        t = 1;
        handled = false;
      }
      // Set only after a real move, because DrawList relies on it to shift the rows already on the
      // screen.
      if (handled) section.Scrolled = ListScroll::kOneLineUp;
      break;
    case platform::scan::kDown:
      t = t + 1;
      // With 30 events the highest top is 13, so Down is accepted from 12 and refused from 13.
      // With 10 events the limit is -7, which is raised to 1.
      if (t > count - kPageStep) {
        t = count - kPageStep;
        handled = false;
        if (t < 1) t = 1;
      }
      if (handled) section.Scrolled = ListScroll::kOneLineDown;
      break;
    case platform::scan::kPgDn:
      t = t + kPageStep;
      if (count - kPageStep <= t) {
        // t equals count here only if the list already stood on its last page. With 30 events, 13
        // + 17 = 30 is refused, while 5 + 17 = 22 is accepted and settles at 13.
        if (t == count) handled = false;
        t = count - kPageStep;
        if (t < 1) {
          t = 1;
          handled = false;
        }
      }
      break;
    case platform::scan::kPgUp:
      t = t - kPageStep;
      if (t < 1) {
        // Adding the step back gives the old top, so PgUp is refused only at the first event; from
        // 10 it reaches -7 and the list goes to 1.
        if (t + kPageStep == 1) handled = false;
        t = 1;
      }
      break;
    case platform::scan::kHome:
      if (t == 1) {
        handled = false;
      } else {
        t = 1;
      }
      break;
    case platform::scan::kEnd:
      if (count - kPageStep <= t) {
        handled = false;
      } else {
        t = count - kPageStep;
      }
      break;
    default: {
      const char letter = AltKeyLetter(scan);
      if (letter == '\0') return false;
      // A barred letter beeps here but counts as handled, so ListKeys does not beep again; end
      // stays kStay and the list is redrawn. Clearing PendingLetter keeps an earlier letter from
      // being run by the menu.
      if (AltLetterBarred(state, letter)) {
        ErrorBeep(state.ui);
        section.PendingLetter.reset();
      } else {
        end = ListEnd::kToMenu;
        section.PendingLetter = letter;
      }
      break;
    }
  }
  top = static_cast<std::int16_t>(t);
  return handled;
}

// A letter key of the list; false when it is refused.
bool ListLetterKey(ProgramState& state, EventSectionState& section, char letter,
                   std::int16_t& top) {
  const int count = state.Events->Count;
  const bool past = state.View == SectionView::kArchive;
  switch (letter) {
    case 'A':
      if (count >= EventTable::kMaxEvents || past) return false;
      AddWithDatePrompt(state, section, top);
      return true;
    case 'C':
      // Copy and Delete need at least one event but also work in the past list, unlike Add, Edit
      // and Move.
      if (count == 0) return false;
      CopyOrMoveByNumber(state, section, Transfer::kCopy, top);
      return true;
    case 'D':
      if (count == 0) return false;
      DeleteByNumber(state, section, top);
      return true;
    case 'E':
      if (count == 0 || past) return false;
      EditByNumber(state, section, top);
      return true;
    case 'M':
      if (count == 0 || past) return false;
      CopyOrMoveByNumber(state, section, Transfer::kMove, top);
      return true;
    default:
      return false;
  }
}

void DrawHintItems(ProgramState& state, int top, bool past_view) {
  Ui& ui = state.ui;
  const int count = state.Events->Count;
  const int key = ui.KeyColour();
  const bool more_below = count >= top + kListLines;
  auto item = [&](std::string_view text, int n) { WriteKeyHintDirect(ui, text, key, kYellow, n); };
  if (count < EventTable::kMaxEvents && !past_view) item("Add ", 1);
  if (count > 0) item("Delete ", 1);
  if (past_view) {
    if (count > 0) item("Copy ", 1);
  } else if (count > 0) {
    item("Edit ", 1);
    if (count < EventTable::kMaxEvents) item("Copy ", 1);
    item("Move ", 1);
  }
  if (top > 1) item("\x18 ", 1);
  if (more_below) item("\x19 ", 1);
  if (top > 1) item("PgUp ", 4);
  if (more_below) item("PgDn ", 4);
  if (top > 1) item("Home ", 4);
  if (more_below) item("End ", 3);
  item("F1-Help ", 2);
  item("F2-Opt ", 2);
  item("Esc-Exit", 3);
}

}  // namespace

MonthRequest ShowTextView(ProgramState& state, EventSectionState& section) {
  Ui& ui = state.ui;
  platform::Console& con = ui.con();
  section.DisplayedCategory = {};
  con.Window(1, 1, platform::kColumns, platform::kRows);
  con.SetTextAttr(ListAttr(state));
  // View still names the display that was active before, so this test must come before View is set
  // below.
  if (state.View == SectionView::kText) {
    // Back from its own menu: closing the pop-ups puts the list back.
    section.ListNeedsDrawing = false;
    CloseAllWindows(ui, true);
  } else {
    section.ListNeedsDrawing = true;
    con.ClrScr();
  }
  state.View = SectionView::kText;
  SetDepth(ui, 1);
  ShowDateLine(con, state.Today.Packed);
  KeyBarBox(ui);
  ListHeader(ui, 0, state.Categories);
  KeyBar(ui, KeyBarView::kTextDisplay);
  con.TextColor(kWhite);
  return RunListDisplay(state, section, section.TextTop);
}

MonthRequest RunListDisplay(ProgramState& state, EventSectionState& section, std::int16_t& top) {
  // The table may have shrunk since the display was last shown: the last page starts at
  // Count - 17 (or at 1).
  const int last_top = std::max(1, state.Events->Count - kPageStep);
  top = static_cast<std::int16_t>(std::clamp<int>(top, 1, last_top));
  // A scroll left over from an earlier run must not shift the rows of the first drawing.
  section.Scrolled = ListScroll::kNone;
  for (;;) {
    if (section.ListNeedsDrawing) DrawList(state, top, section.Scrolled);
    const ListEnd end = ListKeys(state, section, top);
    // The caller may have suppressed the first drawing, but each later round draws the list, also
    // after an exit that was not confirmed.
    section.ListNeedsDrawing = true;
    if (end == ListEnd::kAskExit) {
      if (ConfirmExit(state)) {
        // This must come before View is changed, since the test depends on it; the table still
        // holds the archive until LeavePastView restores the live events.
        if (state.View == SectionView::kArchive) LeavePastView(state);
        state.View = SectionView::kCalendar;
        return MonthRequest::kLeave;
      }
    } else if (end == ListEnd::kToMenu) {
      // View is left as it is, so the menu can tell that a list display is active and come back to
      // it.
      return MonthRequest::kStay;
    }
  }
}

std::uint8_t ListAttr(const ProgramState& state) {
  // The background goes into the high four bits of the attribute and the foreground into the low
  // four.
  return static_cast<std::uint8_t>(state.Colours.Background * 16 + kWhite);
}

void WriteListLine(ProgramState& state, int slot, int row) {
  Ui& ui = state.ui;
  platform::Console& con = ui.con();
  const EventRecord& event = state.Events->Slot(slot);
  con.GotoXY(1, row);
  con.Write(RightAligned(slot, 4));
  con.Write(' ');
  con.Write(RepetitionLetter(event.Repetition));
  con.Write(' ');
  // The description, padded, also covers column 58, so that no part of an earlier line stays.
  std::string description = event.Description.Text();
  description.resize(51, ' ');
  WriteAt(ui, description, row, 8);
  const DateParts date = SplitDate(event.Date);
  const int weekday = Weekday(state.YearTypes, date.Month, date.Day, date.Year);
  // The clamp keeps the index inside the seven texts, whatever weekday number comes back.
  WriteAt(ui, kWeekdayTexts[static_cast<std::size_t>(std::clamp(weekday, 0, 6))], row, 59);
  // The date is written after the weekday, whose twelve characters run from column 59 to 70 and
  // would otherwise blank the date's first character.
  con.GotoXY(70, row);
  con.Write(PaddedDateText(event.Date));
  PaintLastColumn(ui, row);
}

void DrawList(ProgramState& state, int top, ListScroll scroll) {
  Ui& ui = state.ui;
  platform::Console& con = ui.con();
  platform::VideoBuffer& video = ui.video();
  const int count = state.Events->Count;
  con.TextBackground(state.Colours.Background);
  con.Window(1, 1, platform::kColumns, platform::kRows);
  int row = kFirstListRow;
  int i = top;
  con.GotoXY(1, row);
  // Rows 4 to 20 move down to 5 to 21 and the new top event fills row 4. i and row are then set
  // past their limits, so the loops below neither write nor clear another row.
  if (scroll == ListScroll::kOneLineUp) {
    video.Move(platform::CellOffset(1, kFirstListRow + 1), platform::CellOffset(1, kFirstListRow),
               kScrollBytes);
    WriteListLine(state, top, kFirstListRow);
    i = top + kListLines;
    row = kLastListRow + 1;
    con.GotoXY(1, row);
  } else if (scroll == ListScroll::kOneLineDown) {
    video.Move(platform::CellOffset(1, kFirstListRow), platform::CellOffset(1, kFirstListRow + 1),
               kScrollBytes);
    // Rows 5 to 21 have moved up to 4 to 20, so only event top + 17 is still to be written, in row
    // 21.
    i = top + kPageStep;
    row = kLastListRow;
    con.GotoXY(1, row);
  }
  while (i <= top + kPageStep && i <= count && i > 0) {
    WriteListLine(state, i, row);
    ++row;
    ++i;
    con.GotoXY(1, row);
  }
  // A short list must not leave old lines beneath it: three events fill rows 4 to 6, and rows 7 to
  // 21 are cleared.
  for (int r = con.WhereY(); r <= kLastListRow; ++r) {
    con.GotoXY(1, r);
    con.ClrEol();
  }
  // i still equals top only when no line was written and no scroll moved it on, as with an empty
  // table, where top is 1.
  if (i == top) {
    con.GotoXY(1, kFirstListRow);
    con.WriteLn(" There are no events to display.");
  }

  con.GotoXY(5, kHintRow);
  DrawHintItems(state, top, state.View == SectionView::kArchive);
  // The hints vary in length, so blanks up to column 76 cover what a longer earlier row left
  // behind.
  con.TextColor(kWhite);
  while (con.WhereX() <= kHintEndColumn) con.Write(' ');
  con.GotoXY(1, 1);
}

ListEnd ListKeys(ProgramState& state, EventSectionState& section, std::int16_t& top) {
  platform::Console& con = state.ui.con();
  for (;;) {
    ListEnd end = ListEnd::kStay;
    // A blocking wait that still looks at the date when it changes.
    do {
      CheckListDate(state, section);
    } while (!con.WaitForKey(MsToDateCheck(state.pc.dos())));
    const std::uint8_t key = con.ReadKey();
    // Cleared at each key, so that rows are shifted only right after a one-line move; after help
    // or an edit the list is written in full.
    section.Scrolled = ListScroll::kNone;
    bool handled = false;
    if (key == platform::key::kExtended) {
      handled = ListExtendedKey(state, section, con.ReadKey(), top, end);
    } else if (key == platform::key::kEsc) {
      end = ListEnd::kAskExit;
      handled = true;
    } else {
      handled = ListLetterKey(state, section, UpperChar(key), top);
    }
    // A refused key stays in this loop: it beeps and waits again without the list being redrawn.
    if (handled) return end;
    ErrorBeep(state.ui);
  }
}

void ListHeader(Ui& ui, int category_index, const CategoryTable& categories) {
  platform::Console& con = ui.con();
  const auto main_attr = static_cast<std::uint8_t>(ui.Colours.Background * 16 + kWhite);
  con.GotoXY(1, 1);
  // An index outside the table, such as the 0 passed by the text display, means that no category
  // title is drawn.
  if (category_index < 1 || category_index > CategoryTable::kMaxCategories) {
    con.WriteLn();
  } else {
    std::string text = categories.Slot(category_index).CategoryText.Text();
    const std::size_t last = text.find_last_not_of(' ');
    const std::size_t kept = last == std::string::npos ? 0 : last + 1;
    // Trailing blanks go, but one of them stays.
    if (kept < text.size()) text.resize(kept + 1);
    con.SetTextAttr(main_attr);
    // Forty blanks over columns 27 to 66 remove a longer earlier title before the new one is
    // written in the window colour.
    con.GotoXY(27, 1);
    con.Write(std::string(40, ' '));
    con.SetTextAttr(static_cast<std::uint8_t>(ui.Colours.WindowBackground * 16 + kWhite));
    con.GotoXY(27, 1);
    con.Write(" Category");
    con.WriteGlyphs(text);
    if (text.size() == 27) con.Write(' ');
    con.WriteLn();
    con.SetTextAttr(main_attr);
  }
  con.GotoXY(1, 2);
  con.WriteLn(" #  Rep                Description of Event             Day of Week  mm-dd-ccyy");
  con.Write(std::string(80, '\xC4'));
}

void DrawListTitle(ProgramState& state, const EventSectionState& section) {
  Ui& ui = state.ui;
  platform::Console& con = ui.con();
  if (state.View == SectionView::kCategory) {
    // While the display by category runs, ShowNext holds the category on screen, so the title can
    // be rebuilt from it after a date change. The text display matches neither branch and gets no
    // title.
    const std::string code = section.DisplayedCategory.ShowNext.value_or("");
    ListHeader(ui, FindCategory(code, state.Categories), state.Categories);
  } else if (state.View == SectionView::kArchive) {
    con.SetTextAttr(static_cast<std::uint8_t>(state.Colours.WindowBackground * 16 + kWhite));
    WriteAt(ui, " Past Events List ", 1, 31);
    con.SetTextAttr(ListAttr(state));
  }
}

}  // namespace vrn
