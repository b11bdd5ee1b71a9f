// The command menu of a run without section arguments: its screen, the marker, the keys, and the
// section each choice runs, Quick Add and its F7 and F8 included.
#include "apps/command_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/quickadd/quickadd_fixture.h"

namespace vrn::quickadd_test {
namespace {

constexpr const char* kReminderShown = " There are no current or upcoming events.";
constexpr const char* kEventSectionShown = " Exit VRN ";
constexpr const char* kQuickAddShown = " Quick Add Menu ";

// The Event section starts its clock on the timer tick, which would end the keeping of screens
// at the ticks; before DOS 2.11 it has none.
testkit::PcOptions WithoutClock() {
  testkit::PcOptions options = On(1990, 1, 8);
  options.dos_major = 2;
  options.dos_minor = 10;
  return options;
}

TEST(CommandMenu, EachChoiceRunsItsSection) {
  struct Case {
    const char* name;
    std::string keys;
    const char* shown;  // nullptr: no section
    int code = 0;
  };
  // The Event section is left with Esc and Y, the Reminder section with a key, Quick Add with Esc
  // and a key for "Event not added" (a Quick Add that added nothing).
  const std::vector<Case> cases = {
      {"r at once, though the marker is on E", "r<Wait:100><Enter>", kReminderShown},
      {"R", "R<Wait:100><Enter>", kReminderShown},
      {"Enter without moving", "<Enter><Wait:100><Esc><Wait:100>y", kEventSectionShown},
      {"e", "e<Wait:100><Esc><Wait:100>y", kEventSectionShown},
      {"Right three times is E again", "<Right><Right><Right><Enter><Wait:100><Esc><Wait:100>y",
       kEventSectionShown},
      {"Right once is R", "<Right><Enter><Wait:100><Enter>", kReminderShown},
      {"Left from E is A", "<Left><Enter><Wait:100><Esc><Wait:100><Enter>", kQuickAddShown,
       kExitNotAdded},
      {"a", "a<Wait:100><Esc><Wait:100><Enter>", kQuickAddShown, kExitNotAdded},
      {"Esc runs nothing", "<Esc>", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pc p(WithoutClock());
    WriteDataFiles(p.pc, "C:\\VRN\\");
    EXPECT_EQ(p.Vrn({}, c.keys), c.code);
    EXPECT_TRUE(p.pc.io().ScriptEmpty());
    for (const char* shown : {kReminderShown, kEventSectionShown, kQuickAddShown}) {
      EXPECT_EQ(p.Seen(shown), c.shown == shown) << shown;
    }
    EXPECT_EQ(p.pc.ErrorBeeps(), 0);
    EXPECT_EQ(SavedTable(p.pc).Count, 0);
  }
}

TEST(CommandMenu, TheScreenAndTheMarker) {
  Pc p;
  WriteDataFiles(p.pc, "C:\\VRN\\");
  // The marker's cell at every tick while the menu waits: 0 for E, 1 for R, 2 for A, -1 none.
  const int columns[] = {37, 44, 63};
  std::vector<int> marked;
  testkit::ScreenShot menu;
  p.pc.machine().SetTickHandler([&] {
    int at = -1;
    for (int i = 0; i < 3; ++i) {
      if (p.pc.Attr(columns[i], 5) == 0x9F) at = i;
    }
    if (at >= 0) menu = p.pc.Shot();
    if (marked.empty() || marked.back() != at) marked.push_back(at);
  });
  EXPECT_EQ(p.Vrn({},
                  "<Wait:100><Right><Wait:100><Right><Wait:100><Right><Wait:100><Left>"
                  "<Wait:100>x<F5><Wait:100><Esc>"),
            0);
  EXPECT_EQ(marked, (std::vector<int>{0, 1, 2, 0, 2}));
  EXPECT_EQ(p.pc.ErrorBeeps(), 2);  // x and F5
  // The screen as the menu showed it, the marker on A.
  EXPECT_EQ(menu.Attr(37, 5), 0x4B);  // the key colour on red
  EXPECT_EQ(menu.Attr(44, 5), 0x4B);
  EXPECT_EQ(menu.Text(3, 2, 25), "Today is Monday 1-8-1990 ");
  EXPECT_EQ(menu.Attr(3, 2), 0x7F);
  EXPECT_NE(menu.Row(3).find(" Command Menu "), std::string::npos);
  EXPECT_NE(menu.Row(11).find(" Direct Access Options "), std::string::npos);
  EXPECT_EQ(menu.Text(12, 5, 55), " Run which section?  The Event, Reminder, or Quick Add.");
  EXPECT_EQ(menu.Text(12, 6, 44), " Enter choice (E/R/A \u2192 \u2190 F1-Help ESC-Exits) ");
  EXPECT_EQ(menu.Attr(27, 6) & 0x0F, 11);  // E
  EXPECT_EQ(menu.Attr(28, 6) & 0x0F, 15);  // /
  EXPECT_EQ(menu.Text(12, 16, 42), " - Event section use a -E or -e parameter.");
  EXPECT_EQ(menu.Text(12, 19, 45), "   Examples:  1)  C:> VRN -R   2)  C:> VRN -r");
  EXPECT_EQ(menu.Attr(34, 19) & 0x0F, 14);    // VRN -R
  EXPECT_EQ(menu.Attr(12, 16) & 0xF0, 0x10);  // on blue
  // Afterwards the screen is cleared.
  EXPECT_TRUE(Blank(p.pc.Screen()));
}

TEST(CommandMenu, QuickAddTakesTheArgumentsGiven) {
  Pc p;
  WriteDataFiles(p.pc, "C:\\VRN\\");
  EXPECT_EQ(p.Vrn({"12-25-1990", "hol"}, "a<Wait:100>7<Enter>Party<Enter><Wait:100><Enter>"), 0);
  EXPECT_TRUE(p.pc.io().ScriptEmpty());
  EXPECT_TRUE(p.Seen("Event added."));
  const EventTable table = SavedTable(p.pc);
  ASSERT_EQ(table.Count, 1);
  EXPECT_EQ(table.Slot(1).Date, 19901225);
  EXPECT_EQ(table.Slot(1).CategoryCode.Text(), "HOL");
  EXPECT_EQ(table.Slot(1).NotifyDays, 7);
  EXPECT_EQ(table.Slot(1).Description.Text(), std::string("Party").append(45, ' '));
  EXPECT_EQ(p.pc.ErrorBeeps(), 0);
}

TEST(CommandMenu, F7AndF8InQuickAddRunTheSections) {
  struct Case {
    const char* keys;
    const char* shown;
  };
  const std::vector<Case> cases = {
      {"a<F7><Wait:100><Enter>", kReminderShown},
      {"a<F8><Wait:100><Esc><Wait:100>y", kEventSectionShown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Pc p(WithoutClock());
    WriteDataFiles(p.pc, "C:\\VRN\\");
    EXPECT_EQ(p.Vrn({}, c.keys), 0);
    EXPECT_TRUE(p.pc.io().ScriptEmpty());
    EXPECT_TRUE(p.Seen(c.shown));
    EXPECT_FALSE(p.Seen("Event not added"));
  }
}

TEST(CommandMenu, F7AndF8OfAQuickAddFromTheCommandLine) {
  Pc p;
  WriteDataFiles(p.pc, "C:\\VRN\\");
  EXPECT_EQ(p.Vrn({"12-25-1990", "HOL", "x"}, "<F7><Wait:100><Enter>"), 0);
  EXPECT_TRUE(p.Seen(kReminderShown));
  EXPECT_FALSE(p.Seen("Event not added"));
  EXPECT_EQ(SavedTable(p.pc).Count, 0);
}

}  // namespace
}  // namespace vrn::quickadd_test
