/*
 * Draws the table of categories as a pop-up and holds the checks and conversions that the category
 * fields share. A typed code goes through IsValidCategoryCode, is normalised by the caller and can
 * then be found by FindCategory, which compares the exact stored text. F9 uses the same check: the
 * blank it leaves as the answer is refused without a message, so the caller's loop asks again.
 */
#include "categories/category_list.h"

#include <algorithm>

#include "core/numbers.h"
#include "core/side_records.h"
#include "platform/keys.h"
#include "ui/input_field.h"
#include "ui/primitives.h"
#include "ui/window_stack.h"
#include "ui/windows.h"

namespace vrn {

namespace {

constexpr int kInnerWidth = 32;
// Three blanks, the corner and kInnerWidth line characters fill columns 1 to 36, so this must
// change with the indent or the width.
constexpr int kRightSideColumn = 37;

bool AllBlanks(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

}  // namespace

void ShowCategoryList(Ui& ui, const CategoryTable& categories) {
  // A count out of range is clamped, so the loop stays within the table's slots.
  const int count = std::clamp<int>(categories.Count, 0, CategoryTable::kMaxCategories);
  OpenWindow(ui, 20, 3, 61, count + 7, ui.Colours.WindowBackground, WindowStyle::kFramed,
             " Category List ");
  platform::Console& con = ui.con();
  con.Write("   \xDA");
  con.Write(std::string(kInnerWidth, '\xC4'));
  con.WriteLn("\xBF");
  for (int i = 1; i <= count; ++i) {
    const CategoryRecord& category = categories.Slot(i);
    con.Write("   \xB3 ");
    con.WriteGlyphs(category.CategoryCode.View());
    con.WriteGlyphs(category.CategoryText.View());
    con.GotoXY(kRightSideColumn, con.WhereY());
    con.WriteLn("\xB3");
  }
  con.Write("   \xC0");
  con.Write(std::string(kInnerWidth, '\xC4'));
  con.WriteLn("\xD9");
}

void CategoryListOnF9(Ui& ui, FieldAnswer& answer, const CategoryTable& categories) {
  if (!answer.ByFunctionKey() || answer.FunctionKey != platform::scan::kF9) return;
  ShowCategoryList(ui, categories);
  PressAnyKey(ui, 0, 0);
  answer = FieldAnswer{FieldEnd::kEntered, " ", 0};
  CloseWindow(ui, AfterClose::kPopUpBelow);
}

bool IsValidCategoryCode(Ui& ui, std::string_view text) {
  if (text.empty() || AllBlanks(text)) return false;
  if (IsWholeNumber(text)) {
    MessageWindow(ui, "The category code must contain at least one letter",
                  AfterClose::kPopUpBelow);
    return false;
  }
  return true;
}

int FindCategory(std::string_view code, const CategoryTable& categories) {
  const int count = std::clamp<int>(categories.Count, 0, CategoryTable::kMaxCategories);
  for (int i = 1; i <= count; ++i) {
    if (categories.Slot(i).CategoryCode.View() == code) return i;
  }
  // An empty table gives 0, which is no slot's index.
  return count;
}

std::string NoSuchCategoryText(std::string_view code) {
  return "Category " + std::string(code) + " does not exist!";
}

std::string StoredCategoryText(std::string_view text) {
  std::string stored = " = " + std::string(text);
  // The result has 27 characters: "Work" becomes " = Work" and 20 blanks, and a longer text is
  // cut.
  stored.resize(3 + kMaxCategoryDescription, ' ');
  return stored;
}

}  // namespace vrn
