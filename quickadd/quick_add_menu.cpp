#include "quickadd/quick_add_menu.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "categories/category_list.h"
#include "core/calendar.h"
#include "core/text.h"
#include "platform/keys.h"
#include "program/program_state.h"
#include "quickadd/quick_add.h"
#include "ui/colour_names.h"
#include "ui/input_field.h"
#include "ui/primitives.h"
#include "ui/windows.h"

namespace vrn {

namespace {

namespace key = platform::scan;

enum Field { kDate, kCategory, kNotify, kDescription };

struct FieldLayout {
  std::uint8_t Key;  // the scan code of its function key
  std::string_view KeyName;
  std::string_view Label;
  int Row;  // of the label and of the old and new values (the description's value is a row lower)
  int OldColumn;
  int EditorColumn, EditorRow;
  int MaxLength;
  HelpTopic Help;
  FieldKind Kind;
};

// Screen positions are absolute.
constexpr std::array<FieldLayout, 4> kLayout = {{
    {key::kF2, "F2", "The date is", 14, 43, 61, 14, 10, HelpTopic::kDate, FieldKind::kPlain},
    {key::kF3, "F3", "The category is", 16, 43, 61, 16, 3, HelpTopic::kCategoryCode,
     FieldKind::kPlain},
    {key::kF4, "F4", "The notification period is", 18, 43, 61, 18, 2, HelpTopic::kNotifyDays,
     FieldKind::kPlain},
    {key::kF5, "F5", "The description is", 20, 11, 11, 21, 50, HelpTopic::kDescription,
     FieldKind::kMenuDescription},
}};

// The text window of the form after it is drawn, and the old values' width.
constexpr int kLeft = 5, kTop = 3, kRight = 74, kBottom = 23;
constexpr int kOldValueWidth = 14;
constexpr int kNewValueColumn = 61, kNewValueWidth = 13;
constexpr std::uint8_t kReverse = 0x70;  // the highlight of a monochrome screen
constexpr std::uint8_t kPlain = 0x0F;    // white on black

// Box-drawing characters of code page 437.
constexpr std::uint8_t kVertical = 0xB3, kHorizontal = 0xC4, kDoubleHorizontal = 0xCD;
constexpr std::uint8_t kDoubleLeftT = 0xC6, kDoubleRightT = 0xB5;
constexpr std::uint8_t kDoubleDownT = 0xD1, kDoubleUpT = 0xCF;
constexpr std::uint8_t kLeftT = 0xC3, kRightT = 0xB4, kDownT = 0xC2, kUpT = 0xC1, kCross = 0xC5;

CharSet AllowedCharacters(Field field) {
  switch (field) {
    case kDate:
      // The letters of the English day names, so that one can be typed.
      return Chars(" -/") | CharRange('0', '9') | Chars("ADEFHIMNORSTUWYadefhimnorstuwy");
    case kNotify:
      return CharRange('0', '9');
    default:
      return CharRange(' ', '~');
  }
}

class Menu {
 public:
  Menu(ProgramState& state, QuickAddFields& fields)
      : state_(state), ui_(state.ui), con_(state.ui.con()), fields_(fields) {}

  void Run() {
    DrawScreen();
    for (Field field : {kDate, kCategory, kNotify, kDescription}) {
      if (fields_.Abort) break;
      if (Valid(field)) continue;
      RunField(field);
    }
    GotoAbsolute(6, 21);
  }

 private:
  bool Colour() const { return state_.Colours.IsColour != 0; }
  bool Monochrome() const { return state_.pc.IsMonochrome(); }
  void GotoAbsolute(int column, int row) { con_.GotoXY(column - kLeft + 1, row - kTop + 1); }
  void White() {
    if (Colour()) {
      con_.TextColor(kWhite);
    } else {
      con_.SetTextAttr(kPlain);
    }
  }
  void KeyHint(std::string_view text, int n) { WriteHint(ui_, text, n); }

  // A word of the explanation in the highlight: yellow, or reverse video on a monochrome screen,
  // where the text after it is white on black.
  void Highlighted(std::string_view text) {
    if (Monochrome()) {
      con_.SetTextAttr(kReverse);
      con_.Write(text);
      con_.SetTextAttr(kPlain);
    } else {
      con_.TextColor(kYellow);
      con_.Write(text);
      con_.TextColor(kWhite);
    }
  }

  void DrawExplanation() {
    con_.TextColor(kWhite);
    auto row = [this](int r, std::string_view text) {
      con_.GotoXY(1, r - kTop + 1);
      con_.Write(text);
    };
    row(3, " This menu was brought up because VRN was not able to assign all the");
    row(4, " fields valid values or you are running from the Command menu.  All ");
    row(5, " errors are ");
    Highlighted("highlighted");
    con_.Write(".  If ");
    Highlighted("Not found");
    con_.Write(" is in the old value column,");
    row(6, " then VRN was not able to assign it a value.  VRN brings you to the");
    row(7, " invalid cells.  To edit a valid cell, press the function key to the");
    row(8, " left.  Once ");
    const std::uint8_t attr = con_.TextAttr();
    con_.TextColor(kLightGreen);
    con_.Write("ALL");
    con_.SetTextAttr(attr);
    con_.Write(" the fields are valid VRN will save the event.");
    row(10, " ");
    KeyHint("F1-Help   ", 2);
    KeyHint("F7-Reminder section   ", 2);
    KeyHint("F8-Event section    ", 2);
    KeyHint("ESC-Exit to DOS", 3);
  }

  void Put(int column, int row, std::uint8_t ch) {
    ui_.video().PutChar(column, row, ch);
    ui_.video().PutAttr(column, row, con_.TextAttr());
  }
  void Line(int row, std::uint8_t left, std::uint8_t fill, std::uint8_t right) {
    Put(4, row, left);
    for (int c = 5; c <= 74; ++c) Put(c, row, fill);
    Put(75, row, right);
  }

  void DrawGrid() {
    White();
    Line(9, kDoubleLeftT, kDoubleHorizontal, kDoubleRightT);
    for (int c : {14, 36, 56}) {
      Put(c, 9, kDoubleDownT);
      Put(c, 10, kVertical);
    }
    Line(11, kDoubleLeftT, kDoubleHorizontal, kDoubleRightT);
    for (int c : {14, 36, 56}) Put(c, 11, kDoubleUpT);
    for (int c : {39, 57}) {
      Put(c, 11, kDoubleDownT);
      Put(c, 12, kVertical);
    }
    Line(13, kLeftT, kHorizontal, kRightT);
    Put(9, 13, kDownT);
    for (int c : {39, 57}) Put(c, 13, kCross);
    for (int r : {14, 16, 18}) {
      for (int c : {9, 39, 57}) Put(c, r, kVertical);
    }
    for (int r : {15, 17}) {
      Line(r, kLeftT, kHorizontal, kRightT);
      for (int c : {9, 39, 57}) Put(c, r, kCross);
    }
    Line(19, kLeftT, kHorizontal, kRightT);
    Put(9, 19, kCross);
    for (int c : {39, 57}) Put(c, 19, kUpT);
    for (int r : {20, 21}) Put(9, r, kVertical);
    Put(9, 22, kDoubleUpT);
  }

  void DrawScreen() {
    InitWindowStack(ui_);
    OpenWindow(ui_, 4, 2, 75, 22, state_.Colours.WindowBackground, WindowStyle::kShadowed,
               " Quick Add Menu ");
    DrawExplanation();
    DrawGrid();
    con_.Window(kLeft, kTop, kRight, kBottom);
    White();
    GotoAbsolute(43, 12);
    con_.Write("Old value");
    GotoAbsolute(61, 12);
    con_.Write("New value");
    for (const FieldLayout& layout : kLayout) {
      GotoAbsolute(6, layout.Row);
      con_.TextColor(ui_.KeyColour());
      con_.Write(layout.KeyName);
      GotoAbsolute(11, layout.Row);
      White();
      con_.Write(layout.Label);
    }
    const DateRec& today = fields_.Today;
    GotoAbsolute(5, 12);
    con_.WriteLn(" Today is " + std::string(DayName(today.DayOfWeek)) + " " +
                 NumericDateText(today.Year, today.Month, today.Day));
    for (Field field : {kDate, kCategory, kNotify, kDescription}) ShowOldValue(field);
  }

  std::string& Text(Field field) {
    switch (field) {
      case kDate:
        return fields_.DateText;
      case kCategory:
        return fields_.CategoryText;
      case kNotify:
        return fields_.NotifyText;
      default:
        return fields_.Description;
    }
  }

  bool Valid(Field field) {
    switch (field) {
      case kDate:
        return ValidDate(fields_);
      case kCategory:
        return ValidCategory(fields_.CategoryText, state_.Categories);
      case kNotify:
        return ValidNotification(fields_.NotifyText);
      default:
        return ValidDescription(fields_.Description);
    }
  }

  // Writes a value in the field's own colour: the highlight when invalid.
  void WriteValue(std::string_view text, bool valid) {
    if (Colour()) {
      con_.TextColor(valid ? kWhite : kYellow);
    } else {
      con_.SetTextAttr(valid ? kPlain : kReverse);
    }
    con_.Write(text);
    White();
  }

  // Validates the field (which puts it into its stored form) and shows it in the old value
  // column; returns its validity.
  bool ShowOldValue(Field field) {
    const bool valid = Valid(field);
    const FieldLayout& layout = kLayout[field];
    const std::string& text = Text(field);
    if (field != kDescription) {
      GotoAbsolute(layout.OldColumn, layout.Row);
      // A control character (from a command-line character that code page 437 lacks) shows as "?".
      const std::string shown = text.empty() ? "Not found" : PrintableText(text);
      WriteValue(shown, valid);
      con_.Write(std::string(kOldValueWidth - std::min<int>(kOldValueWidth, shown.size()), ' '));
      return valid;
    }
    GotoAbsolute(layout.OldColumn, layout.Row + 1);
    con_.ClrEol();
    if (text.empty()) {
      WriteValue("Not found", false);
      return valid;
    }
    const char code = fields_.Repetition;
    std::string shown;
    if (code != ' ') shown += "Rep=";
    shown += code;
    if (code != ' ') shown += ", Desc=";
    WriteValue(shown + PrintableText(text), valid);
    return valid;
  }

  void Blanks(int column, int row, int count) {
    GotoAbsolute(column, row);
    con_.Write(std::string(static_cast<std::size_t>(count), ' '));
  }

  // One edit of the field: its hint, the editor, and what the answer asks for. Returns the field
  // to run next as a nested run (a jump, or the category again after its list).
  std::optional<Field> EditOnce(Field field) {
    const FieldLayout& layout = kLayout[field];
    const int value_row = field == kDescription ? layout.Row + 1 : layout.Row;
    White();
    if (field == kDate) {
      GotoAbsolute(26, 14);
      con_.Write("(mm-dd-ccyy)");
    } else if (field == kCategory) {
      GotoAbsolute(29, 16);
      con_.Write("(");
      KeyHint("F9-List)", 2);
    } else if (field == kDescription) {
      Blanks(kNewValueColumn, value_row, kNewValueWidth);
    }
    White();
    FieldAnswer answer =
        InputField(ui_, layout.EditorColumn - kLeft + 1, layout.EditorRow - kTop + 1,
                   layout.MaxLength, layout.Help, AllowedCharacters(field), layout.Kind);
    if (field == kDate && answer.Entered()) {
      answer.Text = UpperText(answer.Text);
      answer.Text = DayNameDate(answer.Text, fields_.Today).value_or(answer.Text);
    }
    if (field == kDate) Blanks(26, 14, 12);
    if (field == kCategory) Blanks(29, 16, 9);
    Blanks(kNewValueColumn, value_row, kNewValueWidth);

    if (answer.Escaped()) {
      fields_.Abort = true;
    } else if (answer.ByFunctionKey()) {
      const std::uint8_t pressed = answer.FunctionKey;
      if (pressed == layout.Key) return std::nullopt;
      if (pressed == key::kF9 && field == kCategory) {
        CategoryListOnF9(ui_, answer, state_.Categories);
        return kCategory;
      }
      for (Field target : {kDate, kCategory, kNotify, kDescription}) {
        if (pressed != kLayout[target].Key) continue;
        if (field == kDescription) ShowOldValue(kDescription);
        return target;
      }
      if (pressed == key::kF7) {
        fields_.Abort = true;
        state_.SectionAfterQuickAdd = Section::kReminder;
      } else if (pressed == key::kF8) {
        fields_.Abort = true;
        state_.SectionAfterQuickAdd = Section::kEvents;
      }
    } else if (!answer.Text.empty()) {
      Text(field) = answer.Text.substr(0, static_cast<std::size_t>(layout.MaxLength));
      if (field == kDescription) fields_.Repetition = ui_.Stack.LastRepetitionCode;
    }
    return std::nullopt;
  }

  // The field loop. A jump runs the other field's loop nested in this one, and the field it was
  // made from is edited again once that field is valid. The nesting is kept in a list of its
  // own, not on the call stack, so no series of jumps can exhaust the stack.
  void RunField(Field first) {
    std::vector<Field> nested{first};
    bool returned = false;  // the top field's nested run has just ended
    while (!nested.empty()) {
      const Field field = nested.back();
      if (!returned) {
        if (std::optional<Field> next = EditOnce(field)) {
          nested.push_back(*next);
          continue;
        }
      }
      returned = false;
      if (!ShowOldValue(field) && !fields_.Abort) continue;
      nested.pop_back();
      returned = true;
    }
  }

  ProgramState& state_;
  Ui& ui_;
  platform::Console& con_;
  QuickAddFields& fields_;
};

}  // namespace

void QuickAddMenu(ProgramState& state, QuickAddFields& fields) {
  Menu(state, fields).Run();
}

}  // namespace vrn
