/*
 * Runs the reminder section over an event table held in memory and checks what it leaves behind:
 * the coloured screen lines, the tone, the notify days, TODAY.PRT and the printer's output. A test
 * usually fills the table with Put, types the keys, calls RunSection and then reads the PC back.
 * The keys have to be typed before the run, because RunSection returns only when the section has
 * ended. An event of today brings the print question, so such a script holds an answer to it
 * before the key for the last prompt.
 */
#include "reminder/reminder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/event_table.h"
#include "tests/program/vrn_fixture.h"

namespace vrn::eventfile_test {
namespace {

std::string Trimmed(std::string row) {
  while (!row.empty() && row.back() == ' ') row.pop_back();
  return row;
}

// The first screen row that starts with the text, or 0.
int RowStarting(const testkit::TestPc& pc, std::string_view text) {
  // Rows count from 1, which leaves 0 free for "not found". The match is at column 1, so a
  // caller's text must include the leading blank where the line has one.
  for (int r = 1; r <= 25; ++r) {
    if (pc.Row(r).starts_with(text)) return r;
  }
  return 0;
}

// Appends the events and sorts the table. Slots count from 1, so Count is raised first and then
// names the new last slot. The expectations rely on the sort: TodaysAgendaFile hands over the
// untimed event first and still wants the 9:00 one above it.
void Put(Vrn& vrn, const std::vector<EventRecord>& events) {
  EventTable& table = *vrn.state.Events;
  for (const EventRecord& e : events) table.Slot(++table.Count) = e;
  SortEvents(table, 1, table.Count);
}

int RunSection(Vrn& vrn) {
  return vrn.pc.Run([&] { RunReminderSection(vrn.state); });
}

// Each case has a PC of its own and one event. An event shows once the days left are no more than
// its notice: 14 January is 6 days from the 8th and shows with a notice of 6, while the 12th is 4
// days away and stays hidden with a notice of 3. At 6 days the line still names the weekday, at 7
// it gives only the count. The month case counts the leap day: 20 February to 5 March 1992 is 9 +
// 5 = 14 days.
TEST(Reminder, EachKindOfLine) {
  struct Case {
    const char* name;
    testkit::PcOptions today;
    EventRecord event;
    std::string line;  // row 3, after the today line
    int colour;
    int hz;  // 0: no tone
  };
  const std::string none = " There are no current or upcoming events.";
  const std::vector<Case> cases = {
      {"today", On(1990, 1, 8), EventOn(19900108, "Dentist").Unpadded(), " Today is Dentist", 13,
       1000},
      {"today with a time", On(1990, 1, 8),
       EventOn(19900108, "2:15 PM Dentist").At(1415).Unpadded(), " Today at 2:15 PM Dentist", 13,
       1000},
      {"tomorrow", On(1990, 1, 8), EventOn(19900109, "Dentist").Notice(1).Unpadded(),
       " Tomorrow, Tuesday, is Dentist", 14, 500},
      {"tomorrow with a time", On(1990, 1, 8),
       EventOn(19900109, "9:00 AM Dentist").At(900).Notice(1).Unpadded(),
       " Tomorrow, Tuesday, at 9:00 AM Dentist", 14, 500},
      {"Wednesday to Saturday", On(1990, 1, 10), EventOn(19900113, "Dentist").Notice(5).Unpadded(),
       " Saturday, in 3 days, is Dentist", 14, 500},
      {"six days with a time", On(1990, 1, 8),
       EventOn(19900114, "8:00 AM Dentist").At(800).Notice(6).Unpadded(),
       " Sunday, in 6 days, at 8:00 AM Dentist", 14, 500},
      {"seven days", On(1990, 1, 8), EventOn(19900115, "Dentist").Notice(7).Unpadded(),
       " 7 days before Dentist", 14, 500},
      {"into the next month", On(1992, 2, 20), EventOn(19920305, "Dentist").Notice(14).Unpadded(),
       " 14 days before Dentist", 14, 500},
      {"notice of 0 days", On(1990, 1, 8), EventOn(19900109, "Dentist").Unpadded(), none, 15, 0},
      {"notice not yet begun", On(1990, 1, 8), EventOn(19900112, "Dentist").Notice(3).Unpadded(),
       none, 15, 0},
      {"two month ends ahead", On(1990, 12, 1), EventOn(19910101, "Dentist").Notice(28).Unpadded(),
       none, 15, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Vrn vrn(c.today);
    Put(vrn, {c.event});
    const bool today = c.event.Date == vrn.state.Today.Packed;
    // The n answers the print question without a Return of its own; the Enter is for the last
    // prompt.
    vrn.pc.Type(today ? "n<Enter>" : "<Enter>");
    ASSERT_EQ(RunSection(vrn), 0);
    EXPECT_EQ(Trimmed(vrn.pc.Row(3)), c.line);
    EXPECT_EQ(vrn.pc.Char(static_cast<int>(c.line.size()) + 1, 3), ' ');
    // Column 2 holds the first letter, as the lines start with a blank; the low four bits of the
    // attribute are the text colour.
    EXPECT_EQ(vrn.pc.Attr(2, 3) & 0x0F, c.colour);
    const auto& tones = vrn.pc.io().tones();
    if (c.hz == 0) {
      EXPECT_TRUE(tones.empty());
    } else {
      ASSERT_EQ(tones.size(), 1u);
      EXPECT_EQ(tones[0].hz, c.hz);
      EXPECT_EQ(tones[0].duration_ms, 250);
    }
    EXPECT_EQ(vrn.pc.Attr(1, 4) & 0x0F, 15);  // white again after the line
  }
}

TEST(Reminder, EmptyTable) {
  Vrn vrn;
  vrn.pc.Type("<Enter>");
  ASSERT_EQ(RunSection(vrn), 0);
  EXPECT_EQ(Trimmed(vrn.pc.Row(1)), "");
  EXPECT_EQ(Trimmed(vrn.pc.Row(2)), " Today is Monday 1-8-1990");
  EXPECT_EQ(vrn.pc.Char(26, 2), ' ');
  EXPECT_EQ(Trimmed(vrn.pc.Row(3)), " There are no current or upcoming events.");
  EXPECT_EQ(Trimmed(vrn.pc.Row(4)), " Press any key to continue ...");
  EXPECT_EQ(vrn.pc.con().WhereY(), 5);
  EXPECT_FALSE(vrn.pc.Exists("TODAY.PRT"));
}

// An event of today gets 30 added to its notify days while they are still low: 0 becomes 30 and 28
// becomes 58. The cases pin both sides of the limit, as 29 stays 29. Values already raised, such
// as 30 and 58, come out as they went in, so a second run on the same day does not add 30 again.
TEST(Reminder, TodaysNoticesAreMarkedAsGiven) {
  struct Case {
    int notify;
    int marked;
  };
  const std::vector<Case> cases = {{0, 30}, {28, 58}, {29, 29}, {30, 30}, {58, 58}};
  Vrn vrn;
  std::vector<EventRecord> events;
  for (const Case& c : cases) {
    events.push_back(
        EventOn(19900108, "Today " + std::to_string(c.notify)).Notice(c.notify).Unpadded());
  }
  events.push_back(EventOn(19900109, "Tomorrow").Notice(1).Unpadded());
  Put(vrn, events);
  vrn.pc.Type("n<Enter>");
  ASSERT_EQ(RunSection(vrn), 0);
  const EventTable& table = *vrn.state.Events;
  for (int i = 1; i <= table.Count; ++i) {
    const std::string description = table.Slot(i).Description.Text();
    SCOPED_TRACE(description);
    int expected = 1;  // "Tomorrow" is left as it was
    // Looked up by description, since Put sorts the table and the slots need not follow the order
    // of the cases.
    for (const Case& c : cases) {
      if (description == "Today " + std::to_string(c.notify)) expected = c.marked;
    }
    EXPECT_EQ(table.Slot(i).NotifyDays, expected);
  }
}

// The two counts stand on either side of the limit: 22 lines bring no pause, 23 do.
TEST(Reminder, TwentyThreeLinesWaitForReturn) {
  for (const int lines : {22, 23}) {
    SCOPED_TRACE(lines);
    Vrn vrn;
    std::vector<EventRecord> events;
    for (int i = 1; i <= lines; ++i) {
      events.push_back(EventOn(19900109, "Tomorrow " + std::to_string(i)).Notice(1).Unpadded());
    }
    Put(vrn, events);
    // Only Return ends the wait for more; "z" is for the last prompt. A key taken by the wait
    // too early would leave keys behind.
    vrn.pc.Type(lines == 23 ? "x<Esc><F1><Enter>z" : "z");
    ASSERT_EQ(RunSection(vrn), 0);
    EXPECT_TRUE(vrn.pc.io().ScriptEmpty());
    const int row = RowStarting(vrn.pc, "Press RETURN for more ... ");
    if (lines == 22) {
      EXPECT_EQ(row, 0);
      continue;
    }
    ASSERT_NE(row, 0);
    EXPECT_EQ(vrn.pc.Attr(1, row) & 0x0F, 14);  // "Press " still in the tomorrow line's yellow
    EXPECT_EQ(vrn.pc.Attr(7, row) & 0x0F, 11);  // "RETURN" in the key colour
    EXPECT_EQ(vrn.pc.Attr(14, row) & 0x0F, 15);
    EXPECT_TRUE(vrn.pc.Row(row - 1).starts_with(" Tomorrow, Tuesday, is Tomorrow "));
  }
}

// The file must equal the text exactly, so none of the 500 old bytes may be left behind the
// shorter agenda. A line in the file is a blank and the description, without the "Today is" or
// "Today at" of the screen.
TEST(Reminder, TodaysAgendaFile) {
  Vrn vrn;
  vrn.pc.WriteFile("TODAY.PRT", std::string(500, 'x'));  // yesterday's, replaced
  Put(vrn, {EventOn(19900108, "Dentist").Unpadded(),
            EventOn(19900108, "9:00 AM Meeting").At(900).Unpadded()});
  vrn.pc.Type("n<Enter>");
  ASSERT_EQ(RunSection(vrn), 0);
  EXPECT_EQ(vrn.pc.ReadFile("TODAY.PRT"),
            "Today's agenda for Monday 1-8-1990 is:\r\n"
            "\r\n"
            " 9:00 AM Meeting\r\n"
            " Dentist\r\n"
            "\f\r\n");
  EXPECT_EQ(Trimmed(vrn.pc.Row(3)), " Today at 9:00 AM Meeting");
  EXPECT_EQ(Trimmed(vrn.pc.Row(4)), " Today is Dentist");
  // Events today and nothing coming: no "no events" line.
  EXPECT_EQ(vrn.pc.Screen().find("There are no"), std::string::npos);
  const int row = RowStarting(vrn.pc, " Print today's agenda on the printer (Y/N) No");
  ASSERT_EQ(row, 5);
  EXPECT_EQ(vrn.pc.Attr(2, row) & 0x0F, 15);  // "Print"
  EXPECT_EQ(vrn.pc.Attr(8, row) & 0x0F, 13);  // "today's agenda"
  EXPECT_EQ(vrn.pc.Attr(21, row) & 0x0F, 13);
  EXPECT_EQ(vrn.pc.Attr(23, row) & 0x0F, 15);  // "on the printer"
  EXPECT_EQ(vrn.pc.Attr(39, row) & 0x0F, 11);  // "Y"
  EXPECT_EQ(vrn.pc.printer().opens, 0);
}

TEST(Reminder, TheAgendaHoldsEveryEventOfToday) {
  Vrn vrn;
  std::vector<EventRecord> events;
  std::string expected = "Today's agenda for Monday 1-8-1990 is:\r\n\r\n";
  for (int i = 10; i < 80; ++i) {  // 70 events, in table order
    events.push_back(EventOn(19900108, "Event " + std::to_string(i)).Unpadded());
    expected += " Event " + std::to_string(i) + "\r\n";
  }
  expected += "\f\r\n";
  Put(vrn, events);
  vrn.pc.Type("<Enter><Enter><Enter>n<Enter>");  // three pages of 23 lines
  ASSERT_EQ(RunSection(vrn), 0);
  EXPECT_EQ(vrn.pc.ReadFile("TODAY.PRT"), expected);
}

TEST(Reminder, AgendaFileThatCannotBeWrittenIsReportedAndTheQuestionFollows) {
  Vrn vrn;
  // A directory under the file's name makes writing the agenda fail.
  std::filesystem::create_directories(vrn.pc.Host("TODAY.PRT"));
  Put(vrn, {EventOn(19900108, "Dentist").Unpadded()});
  // The first Enter answers the fault message, after a wait that leaves it standing for a while; n
  // and the second Enter serve the question and the last prompt.
  vrn.pc.Type("<Wait:100><Enter>n<Enter>");
  ASSERT_EQ(RunSection(vrn), 0);
  EXPECT_TRUE(vrn.Seen("Drive fault!"));
  EXPECT_NE(RowStarting(vrn.pc, " Print today's agenda on the printer (Y/N) No"), 0);
  EXPECT_TRUE(vrn.pc.io().ScriptEmpty());
}

TEST(Reminder, PrintingTheAgenda) {
  const std::string agenda = "Today's agenda for Monday 1-8-1990 is:\r\n\r\n Dentist\r\n\f\r\n";
  struct Case {
    const char* name;
    bool ready;
    std::string keys;
    bool printed;
  };
  // The printer is switched on after a minute.
  const std::vector<Case> cases = {
      {"ready", true, "y<Enter>", true},
      {"retried until ready", false, "yr<Wait:70000>r<Enter>", true},
      {"aborted", false, "yra<Enter>", false},
      {"not wanted", true, "N<Enter>", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Vrn vrn;
    platform::CapturePrinter& printer = vrn.pc.printer();
    printer.ready = c.ready;
    vrn.OnTick = [&] {
      // The wait of 70000 ms in the retry case takes the clock past 60000, so the first r still
      // finds the printer off and the second finds it ready.
      if (vrn.pc.io().Millis() > 60000) printer.ready = true;
    };
    Put(vrn, {EventOn(19900108, "Dentist").Unpadded()});
    vrn.pc.Type(c.keys);
    ASSERT_EQ(RunSection(vrn), 0);
    EXPECT_TRUE(vrn.pc.io().ScriptEmpty());
    const bool asked = vrn.Seen(" Printer is not ready, ") ||
                       vrn.pc.Screen().find(" Printer is not ready, ") != std::string::npos;
    EXPECT_EQ(asked, !c.ready);
    if (c.printed) {
      EXPECT_TRUE(printer.output.ends_with(agenda)) << printer.output;
      // The first place where the agenda is found must also be the end of the output, so a retry
      // may not print it twice. Other output before it is allowed.
      EXPECT_EQ(printer.output.find(agenda), printer.output.size() - agenda.size());
    } else {
      EXPECT_EQ(printer.output.find("Dentist"), std::string::npos);
    }
    EXPECT_EQ(vrn.pc.ReadFile("TODAY.PRT"), agenda);
  }
}

// Text from the data files steers nothing that shows it. The control bytes of a description show
// as their glyphs on the screen and so in the plain lines (no forged line, no escape sequence, no
// bell), and as "?" in TODAY.PRT and on the printer; a healthy description stays byte for byte.
TEST(Reminder, ControlBytesOfADescriptionSteerNothing) {
  testkit::PcOptions options = On(1990, 1, 8);
  options.plain = true;
  Vrn vrn(options);
  Put(vrn, {EventOn(19900108, "\x1B]0;pwned\x07\x1B[2J evil").Unpadded(),
            EventOn(19900108, "line one\r\nforged line").Unpadded(),
            EventOn(19900108, "Caf\x82 au lait").Unpadded()});
  vrn.pc.Type("y<Enter>");
  ASSERT_EQ(RunSection(vrn), 0);
  const std::string out = vrn.pc.io().PlainStdout();
  EXPECT_NE(out.find("\n Today is ←]0;pwned•←[2J evil\n Today is Café au lait\n"
                     " Today is line one♪◙forged line\n"),
            std::string::npos)
      << out;
  // The line feed is not in this list because the plain lines themselves end with it; one let
  // through from a description would break the match above.
  for (const char control : {'\x1B', '\r', '\a'}) {
    EXPECT_EQ(out.find(control), std::string::npos) << static_cast<int>(control);
  }
  EXPECT_EQ(vrn.pc.io().bells(), 0);
  // One "?" stands for one control byte, so BEL and ESC side by side give two. Byte 0x82 is é in
  // code page 437, not a control byte, and goes through unchanged.
  const std::string agenda =
      "Today's agenda for Monday 1-8-1990 is:\r\n\r\n"
      " ?]0;pwned??[2J evil\r\n"
      " Caf\x82 au lait\r\n"
      " line one??forged line\r\n"
      "\f\r\n";
  EXPECT_EQ(vrn.pc.ReadFile("TODAY.PRT"), agenda);
  EXPECT_TRUE(vrn.pc.printer().output.ends_with(agenda)) << vrn.pc.printer().output;
}

}  // namespace
}  // namespace vrn::eventfile_test
