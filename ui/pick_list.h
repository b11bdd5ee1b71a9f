// The event pick list: the events to choose from, or the events that clash with a new one, in a
// framed pop-up, numbered by their slot in the EventTable, at most 16 lines at a time. "+" and
// "-" typed into the caller's prompt scroll it by one line; blinking marks in the top border
// tell that there is more below or above.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/event_table.h"
#include "ui/ui.h"

namespace vrn {

// The pick list: at most 16 lines shown, room for 64 entries.
inline constexpr int kPickListCapacity = 64;
inline constexpr int kPickLinesShown = 16;

// The line of an entry: the slot, the category, the days of notice, the repetition and the
// description, between the list's column separators.
std::string PickLineText(int slot, const EventRecord& event);

// Opens the pop-up for total entries (columns 4..76 from row 3; 16 or more entries reach row
// 21) and makes its top border line 1 of the text window, so that the list starts on line 2.
void OpenPickList(Ui& ui, int total);
// The lines of entries first..last (1-based) from line 2 of the text window, and the joints of
// their column separators in the top border. index[0] is entry 1: the EventTable slots of the
// entries, in display order. Entries beyond the index (or beyond 64) are not drawn.
void DrawPickLines(Ui& ui, int first, int last, const EventTable& table,
                   std::span<const std::int16_t> index);
// The blinking " + " (more below) and " - " (more above) in the top border of the open pop-up;
// border where there is nothing more. Nothing while no pop-up is open.
void DrawScrollMarks(Ui& ui, int total, int last, int first);
// key '+' or '-': moves the lines shown by one, when there is more that way, and redraws them
// and the marks.
void ScrollPickList(Ui& ui, char key, int& last, int& first, int total, const EventTable& table,
                    std::span<const std::int16_t> index);

}  // namespace vrn
