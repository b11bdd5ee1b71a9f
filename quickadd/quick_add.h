// Quick Add: an event given on the command line ("vrn 12-25-1990 HOL 7 Christmas party"). When
// the four fields read from the arguments are all valid the event is added at once and a short
// confirmation is left on the screen; otherwise the " Quick Add Menu " asks for the rest.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/calendar.h"

namespace vrn {

struct ProgramState;
struct CategoryTable;

// The working state of one Quick Add run.
struct QuickAddFields {
  static constexpr std::size_t kDateLength = 10;
  static constexpr std::size_t kCategoryLength = 3;
  static constexpr std::size_t kNotifyLength = 2;
  static constexpr std::size_t kDescriptionLength = 50;

  std::string DateText;      // as typed, or month-day-year once validated
  std::string CategoryText;  // as typed, normalised once validated
  std::string NotifyText;    // the days of notice, as typed
  std::string Description;
  char Repetition = ' ';
  std::uint16_t Month = 0, Day = 0, Year = 0;  // the parsed date, set by date validation
  DateRec Today;
  bool Abort = false;  // the user left the correction menu without saving
  bool Add = false;    // the conflict check kept the event
};

// The fields of the arguments (in code page 437): the first three by their lengths into the
// date, category and notification slots, in any order, the rest packed into the description.
QuickAddFields ReadQuickAddArguments(const std::vector<std::string>& args, const DateRec& today);

// For an upper-case day name ("SUNDAY" .. "SATURDAY"): the date of that weekday's next
// occurrence after today (a week ahead for today's own name) as month-day-year. Nothing for any
// other text.
std::optional<std::string> DayNameDate(std::string_view text, const DateRec& today);

// An optional sign followed by decimal digits, nothing else.
bool ReadsAsInteger(std::string_view text);

// The four validations. Each puts its field into its stored form and answers whether it is
// valid. A text holding a control character (one the command line could not give as a code page
// 437 character arrives as one) is never valid.
bool ValidCategory(std::string& text, const CategoryTable& categories);
bool ValidNotification(std::string& text);  // a text that is no number is emptied
// month-day-year (the year in two or four digits), or a text that reads as no such date in the
// year-first form 2027-01-15; today is allowed, no earlier day.
bool ValidDate(QuickAddFields& fields);
bool ValidDescription(std::string& text);

// Why the fields are refused: a line for each invalid one (in the order date, category,
// notification, description), for a run whose screen nobody sees. The fields are as read.
std::vector<std::string> RefusalLines(const QuickAddFields& read, const CategoryTable& categories);

// How long Quick Add waits for the data directory while another program of the system holds it
// (a script may start it just as another run ends) before it gives up.
inline constexpr int kQuickAddLockWaitMs = 3000;

// The whole Quick Add on the program's arguments. Clears SectionAfterQuickAdd; the correction menu
// sets it for F7 or F8. Sets EventNotAdded
// when it ends without the event and without a section chosen.
//
// Where output is plain lines nobody sees the pop-ups: the reasons for the menu (RefusalLines),
// the events that clash and their question, and the outcome come as lines of their own. A script
// whose input ends before it answers the question about clashing events adds the event, as Quick
// Add does when nothing clashes.
void QuickAdd(ProgramState& state);

}  // namespace vrn
