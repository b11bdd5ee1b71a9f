// The menu and the list displays inside the running Event section: from the month calendar and
// back, and the whole program with its files.
#include <gtest/gtest.h>

#include <string>

#include "apps/spine.h"
#include "core/store.h"
#include "events/event_section.h"
#include "events/options_menu.h"
#include "lists_fixture.h"
#include "program/event_file.h"

namespace vrn::liststest {
namespace {

// DOS 2.10 runs the section without the clock, so that the fixture's tick handler keeps the
// copies of the screen.
testkit::PcOptions WithoutClock(int year = 1990, int month = 1, int day = 8) {
  testkit::PcOptions options = On(year, month, day);
  options.dos_major = 2;
  options.dos_minor = 10;
  return options;
}

class SectionTest : public ListsTest {
 protected:
  SectionTest() : ListsTest(WithoutClock()) {
    AddCategory("HOL", "Holidays");
    SetEvents({EventOn(19900110, "Sooner"), EventOn(19900220, "Later").Category("HOL"),
               EventOn(19900221, "Much later")});
  }
  // Runs the section from its start until the exit is confirmed.
  void RunSection(std::string_view keys) {
    pc.Type(std::string(keys) + "<Esc>y");
    StartEventSection(state, section);
    RunMonthLoop(state, section, MonthRequest::kToday);
    EXPECT_TRUE(pc.io().ScriptEmpty());
  }
  static bool ShowsCalendarOf(const Shot& s, std::string_view title) {
    return s.Text(1, 2, 80).find("Sunday     Monday") != std::string::npos &&
           s.Text(1, 1, 80).find(title) != std::string::npos;
  }
  static bool ShowsMenu(const Shot& s) { return s.Shows(" Special Options Menu "); }
};

TEST_F(SectionTest, TextDisplayAndBackToTheCalendar) {
  RunSection(std::string("<F2>t") + Look + "<F2>c" + Look);
  // One copy for each Look: the only Yes/No answer is the last key, after which the tick handler
  // keeps no more copies.
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_EQ(shots[0].view, 'T');
  EXPECT_EQ(shots[0].Text(1, 4, 14), "   1   Sooner ");
  EXPECT_TRUE(ShowsCalendarOf(shots[1], "January 1990"));
  EXPECT_FALSE(ShowsMenu(shots[1]));
  EXPECT_EQ(Beeps(), 0);
}

TEST_F(SectionTest, AltKeysRunTheirCommandsWithoutTheMenu) {
  RunSection(std::string("<Alt-T>") + Look + "<Alt-D>hol<Enter>" + Look + "<Alt-C>" + Look);
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_EQ(shots[0].view, 'T');
  EXPECT_FALSE(ShowsMenu(shots[0]));
  EXPECT_EQ(shots[1].view, 'D');
  // Rows are numbered within the view: "Later" is second in the whole table but number 1 here.
  EXPECT_EQ(shots[1].Text(1, 4, 13), "   1   Later ");  // the view's table: HOL alone
  EXPECT_TRUE(ShowsCalendarOf(shots[2], "January 1990"));
  // Checked after the section has ended, so the two events that the view left out must be back, in
  // their old order.
  EXPECT_EQ(Descriptions(), (std::vector<std::string>{"Sooner", "Later", "Much later"}));
}

TEST_F(SectionTest, PrintFromTheCalendarGoesBackToIt) {
  // Esc at the printout's question prints nothing.
  RunSection(std::string("<F2>p<Esc>") + Look);
  // Stops the test here if no copy was taken, since back() on an empty vector is undefined.
  ASSERT_FALSE(shots.empty());
  EXPECT_TRUE(ShowsCalendarOf(shots.back(), "January 1990"));
  EXPECT_FALSE(ShowsMenu(shots.back()));
  EXPECT_FALSE(shots.back().Shows(" Print Calendar "));
  EXPECT_EQ(Beeps(), 0);
  EXPECT_EQ(pc.printer().output, "");
}

TEST_F(SectionTest, MonthCommands) {
  // From January 1990, f and b go one month on and back. The year can be typed with two digits or
  // four: 2-50 gives February 2050. The final <F2> opens the menu for its copy and <Esc> closes it
  // again.
  RunSection(std::string("<F2>f") + Look + "<F2>b" + Look + "<F2>j2-50<Enter>" + Look +
             "<F2>j12-2050<Enter><F2>" + Look + "<Esc>");
  ASSERT_EQ(shots.size(), 4u);
  EXPECT_TRUE(ShowsCalendarOf(shots[0], "February 1990"));
  EXPECT_TRUE(ShowsCalendarOf(shots[1], "January 1990"));
  EXPECT_TRUE(ShowsCalendarOf(shots[2], "February 2050"));
  // December 2050: the menu has no line to go forward.
  EXPECT_TRUE(ShowsMenu(shots[3]));
  EXPECT_EQ(shots[3].Text(22, 11, 38), std::string(38, ' '));
  EXPECT_EQ(shots[3].Text(22, 12, 18), "  Backward 1 month");
}

TEST_F(SectionTest, RepetitionDisplayToggled) {
  // The r ends the menu as it switches the flag, so a second <F2> is needed to see the new
  // setting.
  RunSection(std::string("<F2>r<F2>") + Look + "<Esc>");
  EXPECT_TRUE(state.RepeatDisplay);
  EXPECT_TRUE(shots.back().Shows("Repetition display              ON  "));
}

// The whole program: the exit confirmed inside a view still saves the whole live table.
class ProgramTest : public ::testing::Test {
 protected:
  ProgramTest() : pc(WithoutClock()) {
    pc.WriteFile("C:\\VRN\\VRN.DAT", testkit::EventFile({EventOn(19900110, "Sooner"),
                                                         EventOn(19900220, "Later").Category("HOL"),
                                                         EventOn(19900221, "Much later")}));
    testkit::WriteSideFiles(pc, "C:\\VRN\\");
    archive = {EventOn(19891201, "Oldest"), EventOn(19891224, "Newest")};
    pc.WriteFile("C:\\VRN\\VRN_OLD.DAT", EncodeRecordFile(archive));
  }
  std::vector<std::string> SavedDescriptions() const {
    return testkit::EventFileDescriptions(pc.ReadFile("C:\\VRN\\VRN.DAT"));
  }

  testkit::TestPc pc;
  // Kept after the file is written, so that a test can encode the same events again and compare.
  std::vector<EventRecord> archive;
};

TEST_F(ProgramTest, ExitFromTheCategoryViewSavesTheWholeTable) {
  // The Esc is typed in the view itself, while it shows "Later" alone; saving just the displayed
  // events would lose the other two.
  pc.Type("<F2>dhol<Enter><Esc>y");
  EXPECT_EQ(RunVrn(pc.machine(), {"-e"}), 0);
  EXPECT_EQ(SavedDescriptions(), (std::vector<std::string>{"Sooner", "Later", "Much later"}));
  // This is the file the fixtures read parked events from, and none may stay behind after the
  // exit.
  EXPECT_FALSE(pc.Exists("C:\\VRN\\VRN_TMP.DAT"));
}

TEST_F(ProgramTest, ExitFromThePastViewSavesTheLiveTableAndKeepsTheArchive) {
  pc.Type("<F2>v<Esc>y");
  EXPECT_EQ(RunVrn(pc.machine(), {"-e"}), 0);
  EXPECT_EQ(SavedDescriptions(), (std::vector<std::string>{"Sooner", "Later", "Much later"}));
  // Comparing the encoded bytes also catches a change in order or in a field other than the
  // description.
  EXPECT_EQ(pc.ReadFile("C:\\VRN\\VRN_OLD.DAT"), testkit::Str(EncodeRecordFile(archive)));
}

}  // namespace
}  // namespace vrn::liststest
