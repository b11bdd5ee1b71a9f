/*
 * Checks the small screen helpers: message and confirmation pop-ups, key hints, direct writes to
 * video memory, the error tone, the cursor shape and the date line. Keys are typed into the test
 * PC before the helper runs, so a helper that waits finds its answer ready, and the results are
 * read back from the screen, the cursor and the window stack. A pop-up that closes itself has to
 * be seen while it waits, so those tests put Look ahead of the key and read the copy from shots.
 */
#include "ui/primitives.h"

#include <gtest/gtest.h>

#include "core/side_records.h"
#include "platform/doserror.h"
#include "testkit/case_names.h"
#include "ui_fixture.h"

namespace vrn::uitest {
namespace {

// The frame grows with the text, but 28 and 30 characters both give the same 35 columns, which
// leave room for the 31-column key prompt. With 40 characters the text fills columns 22 to 61,
// columns 21 and 62 stay blank and the frame stands at 20 and 63.
struct MessageCase {
  int length;
  int left, right;   // frame columns
  int text_column;   // screen column of the text
  int press_column;  // screen column of " Press "
};
class MessageWindowTest : public UiTest, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(MessageWindowTest, Geometry) {
  const MessageCase& c = GetParam();
  std::string text;
  for (int i = 0; i < c.length; ++i) text.push_back(static_cast<char>('a' + i % 26));
  // The tick stands before the x, so the copy is taken with the window still open; by the time
  // MessageWindow returns, the window is gone.
  pc.Type(std::string(Look) + "x");
  MessageWindow(ui, text, AfterClose::kWholeScreen);
  ASSERT_EQ(shots.size(), 1u);
  const Shot& s = shots[0];
  EXPECT_EQ(s.Char(c.left, 5), 0xD5);
  EXPECT_EQ(s.Char(c.right, 5), 0xB8);
  EXPECT_EQ(s.Char(c.left, 8), 0xD4);
  EXPECT_EQ(s.Char(c.right, 8), 0xBE);
  // The 16-character title is centred with the half rounded down: for a frame from 24 to 58, 24 +
  // (58 - 24 - 16) / 2 + 1 gives column 34.
  EXPECT_EQ(s.Bytes(c.left + (c.right - c.left - 16) / 2 + 1, 5, 16), " Message Window ");
  EXPECT_EQ(s.Bytes(c.text_column, 6, c.length), text);
  EXPECT_EQ(s.Char(c.text_column - 1, 6), ' ');
  EXPECT_EQ(s.Bytes(c.press_column, 7, 31), " Press any key to continue ... ");
  // Offset 7 is the "a" of "any key" and offset 14 the blank after it, so the two checks pin both
  // ends of the coloured part.
  EXPECT_EQ(s.Attr(c.press_column + 7, 7), 0x40 | kKeyColour);  // "any key" in the key colour
  EXPECT_EQ(s.Attr(c.press_column + 14, 7), 0x4F);
  // After the key the screen is back and the whole screen is the text window.
  EXPECT_EQ(pc.Char(c.left, 5), ' ');
  EXPECT_EQ(pc.con().GetWindow(), (platform::TextWindow{1, 1, 80, 25}));
  EXPECT_EQ(stack.Depth, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, MessageWindowTest,
    ::testing::Values(MessageCase{28, 24, 58, 27, 26}, MessageCase{30, 24, 58, 26, 26},
                      MessageCase{31, 24, 59, 26, 26}, MessageCase{40, 20, 63, 22, 26},
                      // Too wide for the spare columns: the frame ends at the screen's edge.
                      MessageCase{76, 2, 80, 4, 26}, MessageCase{77, 1, 80, 3, 26}),
    [](const auto& test) { return "Length" + std::to_string(test.param.length); });

// A message of 77 characters is the longest that is shown, and its frame already starts at column
// 1. From 78 on the call must leave the screen as it was and take no slot on the window stack.
TEST_F(UiTest, MessageTooLongForTheScreenShowsNothingAndDoesNotWait) {
  for (int length : {78, 79, 120}) {
    const platform::VideoImage before = pc.machine().video().Snapshot();
    MessageWindow(ui, std::string(length, 'x'),
                  AfterClose::kWholeScreen);  // no key in the script: no wait
    EXPECT_EQ(pc.machine().video().Snapshot(), before);
    EXPECT_EQ(stack.Depth, 0);
  }
}

TEST_F(UiTest, MessageKeepingTheWindowReturnsToThePopUpBelow) {
  OpenWindow(ui, 5, 10, 70, 20, 2, WindowStyle::kFramed, "");
  pc.Type("x");
  MessageWindow(ui, "Hello", AfterClose::kPopUpBelow);
  // This is the inside of the frame opened above, one cell in from 5, 10, 70 and 20, and not the
  // whole screen.
  EXPECT_EQ(pc.con().GetWindow(), (platform::TextWindow{6, 11, 69, 19}));
  EXPECT_EQ(stack.Depth, 1);
}

struct ConfirmCase {
  const char* keys;
  bool result;
  int beeps;
};
// Enter, x and 1 are not answers, so the wait goes on until the Y; the three keys together give
// two beeps, not three.
class ConfirmationTest : public UiTest, public ::testing::WithParamInterface<ConfirmCase> {};

TEST_P(ConfirmationTest, AnswersAndLeavesThePopUpOpen) {
  pc.Type(GetParam().keys);
  EXPECT_EQ(Confirmation(ui), GetParam().result);
  EXPECT_EQ(Beeps(), GetParam().beeps);
  // Confirmation does not close its pop-up, so the caller has to take the slot off the stack.
  EXPECT_EQ(stack.Depth, 1);
  EXPECT_EQ(pc.Attr(25, 9), 0xCF);  // the frame blinks: window background 4 + 8
  EXPECT_EQ(pc.Text(34, 9, 14), " Confirmation ");
  EXPECT_EQ(pc.Text(26, 10, 22), "  Are you sure ? (Y/N)");
  EXPECT_EQ(pc.Attr(26, 10), 0x4E);               // yellow on the window background
  EXPECT_EQ(pc.Attr(44, 10), 0x40 | kKeyColour);  // Y
  EXPECT_EQ(pc.Attr(45, 10), 0x4E);               // /
  EXPECT_EQ((pc.con().TextAttr() & 0x0F), 15);    // white afterwards
}

INSTANTIATE_TEST_SUITE_P(Answers, ConfirmationTest,
                         ::testing::Values(ConfirmCase{"y", true, 0}, ConfirmCase{"Y", true, 0},
                                           ConfirmCase{"n", false, 0},
                                           ConfirmCase{"<Esc>", false, 0},
                                           ConfirmCase{"<Enter>x1Y", true, 2}),
                         [](const auto& test) { return testkit::CaseName(test.param.keys); });

TEST_F(UiTest, ConfirmationAnswerFieldIsOneColumnRightOfTheHint) {
  int waiting_at = 0;
  // The handler notes the column at the script's tick, while Confirmation waits for the y. If no
  // tick came, waiting_at would stay 0 and the check would fail.
  pc.machine().SetTickHandler([&] { waiting_at = pc.machine().CursorCol(); });
  pc.Type(std::string(Look) + "y");
  Confirmation(ui);
  EXPECT_EQ(waiting_at, 49);  // ")" stands in column 47
}

// Four codes have a text of their own; the other three, file not found among them, share "Drive
// fault!".
TEST(DosErrorText, NamesTheCommonErrors) {
  const std::pair<int, const char*> cases[] = {
      {platform::doserr::kPathNotFound, "Path not found!"},
      {platform::doserr::kTooManyOpenFiles, "Too many open files!"},
      {platform::doserr::kWriteProtected, "Disk is write protected!"},
      {platform::doserr::kDriveNotReady, "Drive not ready!"},
      {platform::doserr::kFileNotFound, "Drive fault!"},
      {platform::doserr::kAccessDenied, "Drive fault!"},
      {platform::doserr::kGeneralFailure, "Drive fault!"},
  };
  for (const auto& [code, text] : cases) EXPECT_EQ(DosErrorText(code), text) << code;
}

// In a text attribute the background has three bits and the next one is blinking, so 9 would show
// as blinking colour 1. The repair is made in the shared colour set itself, so it lasts after the
// message has closed.
TEST_F(UiTest, DosErrorMessageRepairsAWindowBackgroundAbove7) {
  colours.WindowBackground = 9;
  pc.Type(std::string(Look) + "x");
  DosErrorMessage(ui, platform::doserr::kDriveNotReady);
  EXPECT_EQ(colours.WindowBackground, 4);
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0].Bytes(33, 6, 16), "Drive not ready!");
  EXPECT_EQ(shots[0].Attr(33, 6) >> 4, 4);
}

TEST_F(UiTest, PressAnyKeyWithAZeroWritesAtTheCursor) {
  pc.con().GotoXY(10, 12);
  pc.Type("x");
  // With 0 as the column the row argument is ignored as well: the prompt appears at the cursor in
  // row 12, and row 5 stays blank.
  PressAnyKey(ui, 0, 5);
  EXPECT_EQ(pc.Text(10, 12, 31), " Press any key to continue ... ");
  EXPECT_EQ(pc.Text(1, 5, 40), std::string(40, ' '));
}

// An extended key is a zero byte followed by a scan code. If the wait took just the zero, the scan
// code would be read as the next key.
TEST_F(UiTest, PressAnyKeyDropsTheKeyThatEndsTheWait) {
  pc.Type("<F1>");  // an extended key: both of its bytes go
  PressAnyKey(ui, 15, 16);
  EXPECT_EQ(pc.Text(15, 16, 7), " Press ");
  EXPECT_EQ(pc.Attr(22, 16) & 0x0F, kKeyColour);
  EXPECT_EQ(pc.Attr(29, 16) & 0x0F, 15);
  EXPECT_FALSE(pc.machine().keyboard().HasKey());
}

// The last argument is the number of leading characters in the key colour. Foregrounds are put on
// the current background, here 1, and 139 is 128 + 11, so its high bit sets blinking: 0x10 with
// 0x8B gives 0x9B. Afterwards the rest colour stays set.
TEST_F(UiTest, WriteKeyHintColours) {
  pc.con().SetTextAttr(0x10);
  WriteKeyHint(ui, "F1-Help ", kKeyColour, 15, 2);
  WriteKeyHint(ui, "/ for", 139, 15, 1);
  WriteKeyHint(ui, "ab", 12, 13, 0);
  WriteKeyHint(ui, "cd", 12, 13, 5);
  EXPECT_EQ(pc.Text(1, 1, 17), "F1-Help / forabcd");
  EXPECT_EQ(pc.Attr(1, 1), 0x1B);
  EXPECT_EQ(pc.Attr(2, 1), 0x1B);
  EXPECT_EQ(pc.Attr(3, 1), 0x1F);
  EXPECT_EQ(pc.Attr(9, 1), 0x9B);  // blinking light cyan
  EXPECT_EQ(pc.Attr(10, 1), 0x1F);
  EXPECT_EQ(pc.Attr(14, 1), 0x1D);  // n = 0: all in the rest colour
  EXPECT_EQ(pc.Attr(16, 1), 0x1C);  // n beyond the text: all in the key colour
  EXPECT_EQ(pc.con().TextAttr(), 0x1D);
}

TEST_F(UiTest, YesNoHintAndEcho) {
  pc.con().SetTextAttr(0x40);
  YesNoHint(ui, kKeyColour, 14);
  EXPECT_EQ(pc.Text(1, 1, 6), "(Y/N) ");
  EXPECT_EQ(pc.con().WhereX(), 6);  // the trailing blank is not written
  const int attrs[] = {14, kKeyColour, 14, kKeyColour, 14};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(pc.Attr(1 + i, 1) & 0x0F, attrs[i]) << i;
  pc.con().GotoXY(1, 2);
  // Every answer other than y or n here echoes as Esc, including an empty one ended normally. The
  // bar written after each echo shows where it stopped.
  for (const FieldAnswer& answer :
       {FieldAnswer{FieldEnd::kEntered, "y", 0}, FieldAnswer{FieldEnd::kEntered, "N", 0},
        FieldAnswer{FieldEnd::kEsc, "", 0}, FieldAnswer{FieldEnd::kEntered, "", 0}}) {
    EchoYesNo(ui, answer);
    pc.con().Write('|');
  }
  EXPECT_EQ(pc.Text(1, 2, 15), "Yes|No|Esc|Esc|");
}

TEST_F(UiTest, DirectWritesUseTheAttributeAndLeaveTheCursor) {
  pc.con().SetTextAttr(0x2E);
  pc.con().GotoXY(3, 3);
  // WriteAt takes the row before the column, the reverse of pc.Text and GotoXY.
  WriteAt(ui, "abc", 10, 20);
  PaintLastColumn(ui, 11);
  WriteAt(ui, "xyzuvw", 25, 77);  // runs into the end of the screen and stops there
  EXPECT_EQ(pc.Text(20, 10, 3), "abc");
  EXPECT_EQ(pc.Attr(22, 10), 0x2E);
  EXPECT_EQ(pc.Attr(80, 11), 0x2E);
  EXPECT_EQ(pc.Text(77, 25, 4), "xyzu");
  // The visible screen is 80 * 25 * 2 = 4000 bytes, so this is the first byte past it, which a
  // write that did not stop after "xyzu" would change.
  EXPECT_EQ(pc.machine().video().Get(4000), 0x20);
  EXPECT_EQ(pc.con().WhereX(), 3);
  EXPECT_TRUE(pc.io().scrolled_rows().empty());

  pc.con().GotoXY(5, 24);
  WriteKeyHintDirect(ui, "U-Upd ", kKeyColour, 14, 1);
  EXPECT_EQ(pc.Text(5, 24, 6), "U-Upd ");
  EXPECT_EQ(pc.Attr(5, 24), 0x2B);
  EXPECT_EQ(pc.Attr(6, 24), 0x2E);
  // Unlike WriteAt, the hint moves the cursor on: six characters from column 5 end at 11.
  EXPECT_EQ(pc.con().WhereX(), 11);
}

TEST_F(UiTest, BeepAndPause) {
  ErrorBeep(ui);
  ASSERT_EQ(pc.io().tones().size(), 1u);
  EXPECT_EQ(pc.io().tones()[0].hz, 775);
  EXPECT_EQ(pc.io().tones()[0].duration_ms, 50);
  const auto before = pc.io().Millis();
  AnswerPause(ui);
  EXPECT_EQ(pc.io().Millis() - before, 400);
}

struct CursorCase {
  bool monochrome;
  std::uint16_t hidden, shown;
};
// The video mode has to be in the options before the PC is built, so each case makes its own PC,
// stack and colours in the test body.
class CursorTest : public ::testing::TestWithParam<CursorCase> {};

TEST_P(CursorTest, ShapesByVideoMode) {
  testkit::PcOptions options;
  options.monochrome = GetParam().monochrome;
  testkit::TestPc pc(options);
  WindowStack stack;
  ColourSet colours = DefaultColourSet();
  Ui ui{pc.machine(), stack, colours};
  HideCursor(ui);
  EXPECT_EQ(pc.machine().CursorShape(), GetParam().hidden);
  ShowCursor(ui);
  EXPECT_EQ(pc.machine().CursorShape(), GetParam().shown);
  // A monochrome adapter shows foreground 9 as bright and underlined, so keys stand out there
  // without colour.
  EXPECT_EQ(ui.KeyColour(), GetParam().monochrome ? 9 : 11);
}

INSTANTIATE_TEST_SUITE_P(Modes, CursorTest,
                         ::testing::Values(CursorCase{false, 0x2000, 0x0707},
                                           CursorCase{true, 0x4000, 0x0B0C}),
                         [](const auto& test) {
                           return std::string(test.param.monochrome ? "Monochrome" : "Colour");
                         });

TEST_F(UiTest, FlushKeyboardDropsWaitingKeys) {
  // The 0 and 0x3B form one extended key, F1; the zero must not be taken for the end of the
  // waiting keys.
  pc.machine().keyboard().Push(std::vector<std::uint8_t>{'a', 0, 0x3B, 'b'});
  FlushKeyboard(ui);
  EXPECT_FALSE(pc.machine().keyboard().HasKey());
}

TEST(ShowDateLine, WritesTodayAtColumnSixOfTheWindowsFirstRow) {
  testkit::TestPc pc;
  auto& con = pc.con();
  con.GotoXY(1, 1);
  con.Write("....................................");
  ShowDateLine(con, 19900305);
  // The date is written with one blank before it and seven after it, so a longer date left from an
  // earlier call is wiped if it is at most seven characters longer. Here columns 6 to 26 change
  // and the dots from 27 on stay.
  EXPECT_EQ(pc.Text(1, 1, 28), "..... March 5, 1990       ..");

  con.Window(11, 4, 70, 10);
  ShowDateLine(con, 20501231);
  // Column 6 is counted in the current text window, so with a left edge of 11 it is screen column
  // 16.
  EXPECT_EQ(pc.Text(16, 4, 25), " December 31, 2050       ");
  EXPECT_EQ(con.WhereY(), 1);
}

}  // namespace
}  // namespace vrn::uitest
