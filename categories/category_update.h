// The category update menu of the Event section: adds a category, deletes one (with or without
// its events), edits one's code and description, or moves every event of one category to
// another. The table of categories is written to VRN_CAT.DAT after each change; the events are
// changed in memory and saved with the event table at the end of the run.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vrn {

struct EventTable;
struct ProgramState;

// What the Event section must do once the menu is left.
struct CategoryUpdateResult {
  // Events went with their deleted category: the month's display items are built again, or the
  // list display that is shown is redrawn.
  bool EventsRemoved = false;
  // The events of the other categories could not be parked again after a change (the DOS error
  // window has been shown). The table holds every event again, so the display by category ends.
  bool CategoryViewEnded = false;
};

// The whole menu: the " Category List " with the choice of Add, Delete, Edit and Move.
// displayed_category is the code the display by category shows while that display is active
// (empty or blanks otherwise); that category is not deleted, edited or moved. While the display
// runs, the events of the other categories wait in VRN_TMP.DAT; a change reaches them there too.
CategoryUpdateResult CategoryUpdateMenu(ProgramState& state, std::string_view displayed_category);

// The banner over the category list that asks for the category to delete, edit or move (the verb
// as it is shown). The answer is a normalised code; nothing after Esc.
std::optional<std::string> AskCategoryTo(ProgramState& state, std::string_view verb);

// Shows the category in the banner behind the verb and asks Y/N; true for yes.
bool ShowAndConfirm(ProgramState& state, std::string_view verb, std::string_view code);

// Every event of the table whose category is old_code gets new_code.
void ChangeEventsCategory(EventTable& table, std::string_view old_code, std::string_view new_code);

}  // namespace vrn
