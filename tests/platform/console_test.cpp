#include "platform/console.h"

#include <gtest/gtest.h>

#include "platform/keys.h"
#include "testkit/test_pc.h"

namespace vrn {
namespace {

using testkit::TestPc;

TEST(Console, WritesRelativeToTheWindowAndWrapsAtItsRightEdge) {
  TestPc pc;
  auto& con = pc.con();
  con.Window(11, 5, 20, 8);
  con.SetTextAttr(0x1E);
  // Window position (8, 2) is screen column 11+8-1 = 18 and row 5+2-1 = 6. That leaves three cells
  // up to the edge at 20, so "DE" goes to the next row.
  con.GotoXY(8, 2);
  con.Write("ABCDE");
  EXPECT_EQ(pc.Text(18, 6, 3), "ABC");
  EXPECT_EQ(pc.Text(11, 7, 2), "DE");
  EXPECT_EQ(pc.Attr(11, 7), 0x1E);
  EXPECT_EQ(pc.Char(21, 6), ' ');  // nothing outside the window
  EXPECT_EQ(con.WhereX(), 3);
  EXPECT_EQ(con.WhereY(), 3);
  EXPECT_EQ(pc.machine().CursorCol(), 13);
  EXPECT_EQ(pc.machine().CursorRow(), 7);
}

TEST(Console, ScrollsOnlyInsideTheWindow) {
  TestPc pc;
  auto& con = pc.con();
  pc.machine().video().PutCell(1, 3, 'X', 0x07);   // left of the window
  pc.machine().video().PutCell(40, 3, 'Y', 0x07);  // right of the window
  con.Window(10, 2, 30, 4);
  con.SetTextAttr(0x47);
  // The window holds three rows, so the third line break pushes "one" out and moves the other
  // lines up by one.
  con.Write("one\r\ntwo\r\nthree\r\nfour");
  EXPECT_EQ(pc.Text(10, 2, 5), "two  ");
  EXPECT_EQ(pc.Text(10, 3, 5), "three");
  EXPECT_EQ(pc.Text(10, 4, 5), "four ");
  EXPECT_EQ(pc.Attr(30, 4), 0x47);  // the new bottom line is blank in the current attribute
  EXPECT_EQ(pc.Char(1, 3), 'X');
  EXPECT_EQ(pc.Char(40, 3), 'Y');
  EXPECT_TRUE(pc.io().scrolled_rows().empty());  // not the top of the screen
}

TEST(Console, WritingTheBottomRightCellScrollsTheWholeScreen) {
  TestPc pc;
  auto& con = pc.con();
  con.GotoXY(1, 1);
  con.Write("top line");
  con.GotoXY(80, 25);
  // The cursor's step past the last cell scrolls at once, so Z ends on row 24 and the cursor at
  // the start of row 25.
  con.Write("Z");
  EXPECT_EQ(pc.Char(80, 24), 'Z');
  EXPECT_EQ(con.WhereY(), 25);
  EXPECT_EQ(con.WhereX(), 1);
  ASSERT_EQ(pc.io().scrolled_rows().size(), 1u);
  // A scrolled row is kept as pairs of character and attribute, so two bytes are one cell: the "t"
  // of "top line" and 0x07.
  EXPECT_EQ(pc.io().scrolled_rows()[0].substr(0, 2), std::string("t\x07", 2));
}

TEST(Console, ClrEolClearsToTheWindowEdgeOnly) {
  TestPc pc;
  auto& con = pc.con();
  for (int c = 1; c <= 80; ++c) pc.machine().video().PutCell(c, 10, '#', 0x07);
  con.Window(5, 10, 15, 12);
  con.SetTextAttr(0x30);
  con.GotoXY(4, 1);
  // Window column 4 is screen column 8, so columns 8 to 15 go blank, which gives 7 marks, 8 blanks
  // and 5 marks.
  con.ClrEol();
  EXPECT_EQ(pc.Text(1, 10, 20), "#######        #####");
  EXPECT_EQ(pc.Attr(8, 10), 0x30);
  EXPECT_EQ(pc.Attr(16, 10), 0x07);
  EXPECT_EQ(con.WhereX(), 4);  // the cursor stays
}

TEST(Console, ControlCharacters) {
  TestPc pc;
  auto& con = pc.con();
  con.Window(3, 3, 20, 6);
  con.Write("abc\bX");  // backspace moves left, the next character overwrites
  con.Write("\rZ");     // carriage return to the window's left edge
  con.Write("\b\b");    // not past the left edge
  con.Write("\x07");    // the bell rings, nothing is written
  EXPECT_EQ(pc.Text(3, 3, 4), "ZbX ");
  EXPECT_EQ(pc.io().bells(), 1);
  // The two backspaces left the cursor in column 1 of the first row, so the line feed has only the
  // row to change.
  con.Write("\n");
  EXPECT_EQ(con.WhereY(), 2);
  EXPECT_EQ(con.WhereX(), 1);
}

TEST(Console, AttributeRules) {
  struct Case {
    std::uint8_t start;
    bool background;
    int value;
    std::uint8_t expected;
  };
  const Case cases[] = {
      {0x1F, true, 4, 0x4F},   // background changes bits 4..6 only
      {0x9F, true, 12, 0xCF},  // modulo 8 (12 -> 4), blink bit stays
      {0x1F, false, 14, 0x1E}, {0x1F, false, 14 + 128, 0x9E},  // foreground with blink
      {0xCF, false, 3, 0x43},  // setting the foreground clears blink
  };
  // A new PC for each case keeps one case's attribute out of the next.
  for (const Case& c : cases) {
    TestPc pc;
    pc.con().SetTextAttr(c.start);
    if (c.background) {
      pc.con().TextBackground(c.value);
    } else {
      pc.con().TextColor(c.value);
    }
    EXPECT_EQ(pc.con().TextAttr(), c.expected) << int(c.start) << " " << c.value;
  }
}

TEST(Console, InvalidWindowAndPositionsAreIgnored) {
  TestPc pc;
  auto& con = pc.con();
  con.Window(10, 10, 20, 12);
  con.Window(30, 5, 20, 6);  // x1 > x2
  con.Window(1, 1, 81, 25);  // off the screen
  EXPECT_EQ(con.GetWindow(), (platform::TextWindow{10, 10, 20, 12}));
  con.GotoXY(5, 2);
  // The window is 20-10+1 = 11 columns wide, so 12 is the first column outside and the earlier
  // position stays.
  con.GotoXY(12, 1);  // outside the window
  EXPECT_EQ(con.WhereX(), 5);
  EXPECT_EQ(con.WhereY(), 2);
}

TEST(Console, ClrScrClearsTheWindowAndHomesTheCursor) {
  TestPc pc;
  auto& con = pc.con();
  con.Window(2, 2, 4, 3);
  con.SetTextAttr(0x2A);
  // Six characters fill the 3 by 2 window, so the last one scrolls it and the text is left on
  // screen row 2, the row checked below.
  con.Write("xxxxxx");
  con.ClrScr();
  EXPECT_EQ(pc.Text(2, 2, 3), "   ");
  EXPECT_EQ(pc.Attr(4, 3), 0x2A);
  EXPECT_EQ(pc.Attr(5, 3), 0x07);
  EXPECT_EQ(con.WhereX(), 1);
  EXPECT_EQ(con.WhereY(), 1);
}

TEST(Console, ReadKeyGivesExtendedKeysAsZeroThenScanCode) {
  TestPc pc;
  pc.Type("a<F2><Alt-X><Enter>");
  auto& con = pc.con();
  EXPECT_EQ(con.ReadKey(), 'a');
  // The zero announces an extended key; the scan code waits for the next read, so such a key takes
  // two calls.
  EXPECT_EQ(con.ReadKey(), 0);
  EXPECT_EQ(con.ReadKey(), platform::scan::kF2);
  EXPECT_EQ(con.ReadKey(), 0);
  EXPECT_EQ(con.ReadKey(), 0x2D);
  EXPECT_EQ(con.ReadKey(), platform::key::kEnter);
}

TEST(Console, KeysArriveWhenTheProgramWaitsUnlessTypedAhead) {
  TestPc pc;
  pc.Type("x<Ahead>y");
  auto& con = pc.con();
  EXPECT_FALSE(con.KeyPressed());  // nothing typed before the program asked
  // The wait is what releases the next script item; KeyPressed alone releases nothing.
  EXPECT_TRUE(con.WaitForKey(10));
  EXPECT_EQ(con.ReadKey(), 'x');
  EXPECT_TRUE(con.KeyPressed());  // typed ahead together with x
  EXPECT_EQ(con.ReadKey(), 'y');
}

TEST(Console, AnExhaustedScriptFailsInsteadOfHanging) {
  TestPc pc;
  pc.Type("q");
  EXPECT_EQ(pc.con().ReadKey(), 'q');
  EXPECT_THROW(pc.con().ReadKey(), platform::ScriptExhausted);
}

TEST(Console, CtrlBreakEndsTheRunWith255AfterTheExitProcedures) {
  TestPc pc;
  pc.Type("<Ctrl-C>");
  bool exit_proc_ran = false;
  pc.machine().runtime().PushExitProc([&] {
    pc.con().Write("bye");  // the console still works in the exit procedure
    exit_proc_ran = true;
  });
  // The break leaves ReadKey without returning, so the body is cut short and the exit procedures
  // run before Run gives its code.
  const int code = pc.Run([&] {
    pc.con().ReadKey();
    ADD_FAILURE() << "not reached";
  });
  EXPECT_EQ(code, 255);
  EXPECT_TRUE(exit_proc_ran);
}

TEST(Console, DelayAndTonesUseVirtualTime) {
  TestPc pc;
  auto& con = pc.con();
  con.Sound(775);
  con.Delay(50);
  // Ending the tone here fixes its length at 50 ms; the later delay counts towards the clock
  // alone, 50+400 = 450.
  con.NoSound();
  con.Delay(400);
  ASSERT_EQ(pc.io().tones().size(), 1u);
  EXPECT_EQ(pc.io().tones()[0].hz, 775);
  EXPECT_EQ(pc.io().tones()[0].duration_ms, 50);
  EXPECT_EQ(pc.io().Millis(), 450);
  EXPECT_EQ(pc.ErrorBeeps(), 1);
}

TEST(Console, TimedWaitLetsScriptedTimePass) {
  TestPc pc;
  pc.Type("<Wait:2500>k");
  auto& con = pc.con();
  // Of the 2500 ms, two waits of 1000 ms run out, and the third sees the key after 500 ms.
  int polls = 0;
  while (!con.WaitForKey(1000)) ++polls;
  EXPECT_EQ(polls, 2);
  EXPECT_EQ(pc.io().Millis(), 2500);
  EXPECT_EQ(con.ReadKey(), 'k');
}

TEST(Console, TickHandlerRunsAsTimePassesAndWritesAreVisible) {
  TestPc pc;
  int ticks = 0;
  pc.machine().SetTickHandler([&] {
    ++ticks;
    pc.machine().video().PutChar(66, 1, static_cast<std::uint8_t>('0' + ticks % 10));
  });
  pc.io().StepTicks(1);
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(pc.Char(66, 1), '1');
  pc.con().Delay(1000);  // about 18 ticks a second
  // The single step above is part of the count, so one second may bring the total to between 18
  // and 20.
  EXPECT_GE(ticks, 18);
  EXPECT_LE(ticks, 20);
  pc.machine().SetTickHandler(nullptr);
  pc.io().StepTicks(5);
  EXPECT_LE(ticks, 20);
}

TEST(Console, TextModeResetsWindowAttributeAndScreen) {
  TestPc pc;
  auto& con = pc.con();
  con.Window(5, 5, 10, 10);
  con.SetTextAttr(0x4F);
  con.Write("junk");
  con.TextMode(7);
  EXPECT_EQ(pc.machine().VideoMode(), 7);
  EXPECT_EQ(con.LastMode(), 7);
  // A default TextWindow stands for the window that a mode change sets.
  EXPECT_EQ(con.GetWindow(), platform::TextWindow{});
  EXPECT_EQ(con.TextAttr(), 0x07);
  EXPECT_EQ(pc.Text(5, 5, 4), "    ");
}

TEST(Keyboard, EndOfInputEndsEveryWaitAndFinallyTheRun) {
  platform::Keyboard kb;
  kb.SetInputEnded();
  EXPECT_FALSE(kb.HasKey());  // nothing appears without a wait
  EXPECT_TRUE(kb.WaitForKey(std::nullopt));
  EXPECT_EQ(kb.Pop(), platform::key::kEsc);
  EXPECT_TRUE(kb.WaitForKey(std::nullopt));
  EXPECT_EQ(kb.Pop(), platform::key::kEnter);
  // Two of the substitute keys were taken above, so the count goes on from 2 and the wait after
  // the last key fails with a halt pending.
  for (int i = 2; i < platform::Keyboard::kEndOfInputKeys; ++i) {
    ASSERT_TRUE(kb.WaitForKey(std::nullopt));
    kb.Pop();
  }
  EXPECT_FALSE(kb.WaitForKey(std::nullopt));
  EXPECT_EQ(kb.PendingHalt(), 255);
}

// Told to end while the program's work waits in memory: what was typed is dropped and nothing
// more is taken, every wait gets the keys of the input's end (Esc first, or the answer a question
// names), and a program that never stops asking ends with the termination's exit code.
TEST(Keyboard, ATerminationWindsTheRunDownWhenAsked) {
  platform::Keyboard kb;
  kb.SetTermination(platform::Termination::kWindsDown);
  kb.Push('x');
  kb.PushTerminate(143);
  EXPECT_EQ(kb.PendingHalt(), std::nullopt);
  EXPECT_EQ(kb.WindingDown(), 143);
  EXPECT_TRUE(kb.InputEnded());
  kb.Push('y');
  ASSERT_TRUE(kb.WaitForKey(std::nullopt));
  EXPECT_EQ(kb.Pop(), platform::key::kEsc);
  EXPECT_TRUE(kb.LastKeyEndedInput());
  {
    const platform::EndOfInputAnswer yes(kb, 'Y');
    ASSERT_TRUE(kb.WaitForKey(std::nullopt));
    EXPECT_EQ(kb.Pop(), 'Y');
  }
  kb.PushTerminate(129);  // a second signal changes nothing
  for (int i = 2; i < platform::Keyboard::kEndOfInputKeys; ++i) {
    ASSERT_TRUE(kb.WaitForKey(std::nullopt));
    kb.Pop();
  }
  EXPECT_FALSE(kb.WaitForKey(std::nullopt));
  EXPECT_EQ(kb.PendingHalt(), 143);

  // Otherwise it halts at once, and a key typed is a key typed.
  platform::Keyboard halts;
  halts.Push('x');
  EXPECT_EQ(halts.Pop(), 'x');
  EXPECT_FALSE(halts.LastKeyEndedInput());
  halts.PushTerminate(143);
  EXPECT_EQ(halts.PendingHalt(), 143);
  EXPECT_EQ(halts.WindingDown(), std::nullopt);
}

TEST(KeyScript, Notation) {
  using platform::KeyScriptItem;
  // A special key becomes one item of two bytes, zero and scan code, while waits and ticks carry
  // an amount instead of bytes.
  const auto items =
      platform::ParseKeyScript("a<Lt><Enter><F10><Alt-q><Key:0x41><Wait:30><Tick:2>");
  ASSERT_EQ(items.size(), 8u);
  EXPECT_EQ(items[0].bytes, (std::vector<std::uint8_t>{'a'}));
  EXPECT_EQ(items[1].bytes, (std::vector<std::uint8_t>{'<'}));
  EXPECT_EQ(items[2].bytes, (std::vector<std::uint8_t>{0x0D}));
  EXPECT_EQ(items[3].bytes, (std::vector<std::uint8_t>{0, 0x44}));
  EXPECT_EQ(items[4].bytes, (std::vector<std::uint8_t>{0, 0x10}));
  EXPECT_EQ(items[5].bytes, (std::vector<std::uint8_t>{0x41}));
  EXPECT_EQ(items[6].kind, KeyScriptItem::kWait);
  EXPECT_EQ(items[6].amount, 30);
  EXPECT_EQ(items[7].kind, KeyScriptItem::kTicks);
  EXPECT_THROW(platform::ParseKeyScript("<Nope>"), std::invalid_argument);
  EXPECT_THROW(platform::ParseKeyScript("<Enter"), std::invalid_argument);
}

}  // namespace
}  // namespace vrn
