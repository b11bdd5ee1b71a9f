// The help viewer: a page or half page of the help file VRN_HLP.MSG in a " Help " pop-up.
#pragma once

#include <cstdint>

#include "ui/ui.h"

namespace vrn {

// The help topics, by the number that chooses their page or half page of the help file.
enum class HelpTopic : std::int16_t {
  kEventNumber = 1,           // choosing an event by its number
  kDate = 2,                  // a date mm-dd-ccyy
  kMonth = 3,                 // a month mm-ccyy (the jump)
  kYesNo = 4,                 // a yes/no question
  kCategoryDescription = 5,   // a category's description
  kDescription = 6,           // an event's description
  kChangeDescription = 7,     // an event's description changed (edit)
  kNotifyDays = 8,            // days of notice
  kCategoryCode = 9,          // a category code
  kCalendar = 10,             // the month calendar
  kEventList = 11,            // the text display and the display by category
  kCommandMenu = 12,          // the command menu
  kOptionsMenu = 13,          // the Special Options Menu
  kCategoryMissing = 14,      // a category that does not exist: Add, Re-enter or Esc
  kPrinterNotReady = 15,      // Abort or Retry
  kDeleteEventsToo = 16,      // delete a category's events too?
  kColourMenu = 17,           // the colour menu
  kColourPicker = 18,         // picking a colour
  kWhichCategory = 19,        // which category?
  kRepetitionMenu = 20,       // the Repetition Menu
  kPastEvents = 21,           // the list of past events
  kCategoryUpdateMenu = 22,   // the category update menu
  kSameDayConflict = 23,      // events on the same day
  kRepetitionConflict = 24,   // events the repetitions reach
  kThisOneEvent = 25,         // the one event of a day
  kFileNotFound = 26,         // a file to be found (Critical Error)
  kMissingDataFile = 27,      // a missing data file to be created
  kPrintAgenda = 28,          // print today's agenda?
  kPrinterCharacterSet = 29,  // printing the calendar: the IBM character set?
};

// Where a question is asked: in a pop-up, or on the full screen. The help leaves the pop-up's
// inside in the window background for the first, the whole screen in the main background for the
// second.
enum class AskedFrom { kPopUp, kFullScreen };

// The help of a field or a screen: its topic and where it is asked from.
// A topic alone is asked from a pop-up.
struct HelpRef {
  constexpr HelpRef(HelpTopic topic, AskedFrom from = AskedFrom::kPopUp)
      : Topic(topic), From(from) {}
  HelpTopic Topic;
  AskedFrom From;
};

// Shows the text of the help topic until a key is pressed. The file is read from the current
// directory on every call; a missing or short file shows a message instead and never stops the
// program.
void ShowHelp(Ui& ui, HelpRef help);

}  // namespace vrn
