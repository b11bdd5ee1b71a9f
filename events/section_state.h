// The working state of the Event section, shared by its displays and operations for the time the
// section runs.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/calendar.h"
#include "core/repetition.h"
#include "ui/windows.h"

namespace vrn {

// One entry of the events window of the selected day.
struct DayListEntry {
  std::string Description;
  char RepetitionCode = ' ';
  bool IsRepetition = false;
};

// The category of the display by category, in its stored form.
struct CategoryOnDisplay {
  // The category the display shows next without asking (none: it asks for one). While the
  // display runs, the category it shows.
  std::optional<std::string> ShowNext;
  // The category it showed last, shown again after Esc at its question (none: no category shown
  // since the menu was opened from the calendar or another display).
  std::optional<std::string> ShownLast;
};

// A list display moved by one line: Up shows the event before the top, Down the one after the
// last.
enum class ListScroll { kNone, kOneLineUp, kOneLineDown };

struct EventSectionState {
  static constexpr int kMaxDayEntries = 64;
  static constexpr int kMaxPick = 64;

  // The menu letter of an Alt-key, waiting to be run without the menu being shown.
  std::optional<char> PendingLetter;
  // The list display is drawn before its first key is read.
  bool ListNeedsDrawing = false;

  // The selected day: the calendar shows its month.
  DateParts Selected;
  bool DayIsFull = false;
  bool DayHasOwnEvents = false;
  std::int16_t DayEntryCount = 0;

  // The first event shown by each list display.
  std::int16_t TextTop = 1;
  std::int16_t CategoryTop = 1;
  std::int16_t PastTop = 1;
  // The last key of a list display moved it one line (the list is then redrawn by moving it).
  ListScroll Scrolled = ListScroll::kNone;

  CategoryOnDisplay DisplayedCategory;

  int SavedTextMode = 3;
  ScreenBuffer SavedScreen{};

  // The month on screen.
  DayCellTable DayCells{};  // [1..31]
  CellPos FirstCell, LastCell, CursorCell;
  std::uint8_t MonthLength = 0;
  std::array<std::uint8_t, 40> CellTemplate{};
  ScreenBuffer GridImage{};
  MonthItems Items;  // the month's display items

  // The selected day's entries for the events window.
  std::vector<DayListEntry> DayList;
  std::int16_t WindowFirst = 1;
  std::int16_t WindowLast = 0;

  // The pick list of the selected day's own events (slot indices).
  std::vector<std::int16_t> PickList;
  int PickFirst = 1;
  int PickLast = 0;
};

}  // namespace vrn
