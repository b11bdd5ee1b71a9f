// The " Category List " pop-up, the F9 key of the category fields, and the rules by which a typed
// category code is checked, put into its stored form and looked up.
//
// Codes are stored right-aligned in three characters and in upper case: "h" becomes two blanks
// and "H", "ab" a blank, "A" and "B".
#pragma once

#include <string>
#include <string_view>

#include "core/side_records.h"
#include "ui/input_field.h"
#include "ui/ui.h"

namespace vrn {

struct CategoryTable;

// Opens the " Category List " pop-up (columns 20 to 61, rows 3 to count + 7) and draws the table
// into it, each code beside its stored description inside an inner box. The pop-up stays open;
// the cursor is left at the start of its last inside row, where callers write a prompt.
void ShowCategoryList(Ui& ui, const CategoryTable& categories);

// For a category field's caller right after InputField: when the field was left with F9 shows
// the list until a key is pressed, closes it again and turns the answer into a single blank
// typed, so that the caller asks again. Any other answer stays as it is.
void CategoryListOnF9(Ui& ui, FieldAnswer& answer, const CategoryTable& categories);

// A code is accepted when it is not empty, not all blanks and not a whole number (as the
// program's integer conversion reads one: "12", " -3", "$1F"). A number is refused with "The
// category code must contain at least one letter" in a message window, an empty or blank text
// without a message.
bool IsValidCategoryCode(Ui& ui, std::string_view text);

// "Category <code> does not exist!"
std::string NoSuchCategoryText(std::string_view code);

// A category's description holds at most this many characters.
inline constexpr int kMaxCategoryDescription = 24;
// The description as a category record stores it: " = " and the text padded with blanks to
// kMaxCategoryDescription.
std::string StoredCategoryText(std::string_view text);

// The index (1..count) of the first category with this code; for a code that is not in the table
// the last index, so callers test CategoryExists first.
int FindCategory(std::string_view code, const CategoryTable& categories);

}  // namespace vrn
