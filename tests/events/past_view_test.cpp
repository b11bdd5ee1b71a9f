#include "events/past_view.h"

#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/event_table.h"
#include "core/store.h"
#include "events/options_menu.h"
#include "lists_fixture.h"
#include "program/park.h"

namespace vrn::liststest {
namespace {

TEST_F(MidnightViewTest, PastTitleStaysWhenTheDateChanges) {
  pc.WriteFile("VRN_OLD.DAT",
               EncodeRecordFile(std::vector<EventRecord>{EventOn(19891224, "Old one")}));
  pc.Type(std::string("<Wait:2500>") + Look + "<Alt-C>");
  ShowPastView(state, section);
  EXPECT_EQ(LastShot().Text(6, 1, 16), " January 9, 1990");
  EXPECT_EQ(LastShot().Text(31, 1, 18), " Past Events List ");
  EXPECT_EQ(section.PendingLetter, 'C');
}

class PastViewTest : public ListsTest {
 protected:
  PastViewTest() {
    SetEvents({EventOn(19900210, "Live one"), EventOn(19900301, "Live two")});
    archive = {EventOn(19891201, "Oldest"), EventOn(19891224, "Middle"),
               EventOn(19900105, "Newest")};
    pc.WriteFile("VRN_OLD.DAT", EncodeRecordFile(archive));
  }
  std::vector<EventRecord> archive;
};

// The archive replaces the table, newest first, while the live events wait in VRN.DAT; leaving
// the view writes the archive back (oldest first) and reads VRN.DAT back.
TEST_F(PastViewTest, SwapsTheArchiveInAndBack) {
  pc.Type(std::string(Look) + "<F2>" + Look + "c");
  RunMenuCommand(state, section, 'V');
  SpecialOptionsMenu(state, section);
  ASSERT_EQ(shots.size(), 2u);
  const Shot& s = shots[0];
  EXPECT_EQ(s.view, 'V');
  EXPECT_EQ(s.Text(31, 1, 18), " Past Events List ");
  EXPECT_EQ(s.Attr(31, 1), 0x4F);
  EXPECT_EQ(s.Text(1, 4, 14), "   1   Newest ");
  EXPECT_EQ(s.Text(1, 6, 14), "   3   Oldest ");
  EXPECT_EQ(s.Text(5, 23, 35), "Delete Copy F1-Help F2-Opt Esc-Exit");
  EXPECT_NE(s.Row(24).find("Alt:  C-Cal T-Txt D-Cat A-Col P-Prt E-Exit"), std::string::npos);
  // The menu of the past list has no update line.
  EXPECT_EQ(shots[1].Text(22, 14, 38), std::string(38, ' '));
  EXPECT_EQ(shots[1].Text(22, 15, 15), "  Adjust colors");

  EXPECT_NE(state.View, SectionView::kArchive);
  EXPECT_EQ(Descriptions(), (std::vector<std::string>{"Live one", "Live two"}));
  EXPECT_EQ(testkit::ReadRecordFile(pc, "VRN_OLD.DAT").events, archive);
  EXPECT_EQ(pc.ReadFile("VRN_OLD.DAT").substr(0, 2), std::string("\x01"
                                                                 "3",
                                                                 2));
  EventTable on_disk;
  const std::string image = pc.ReadFile("VRN.DAT");
  on_disk.DecodeFrom(std::span(reinterpret_cast<const std::uint8_t*>(image.data()), image.size()));
  EXPECT_EQ(on_disk.Count, 2);
}

// Events parked while the past view ran (a copy to a date of today or later) join the live
// table when the view ends.
TEST_F(PastViewTest, ParkedEventsJoinTheLiveTable) {
  pc.Type("<Alt-T><F2>c");
  ShowPastView(state, section);
  ASSERT_EQ(section.PendingLetter, 'T');
  ASSERT_EQ(state.View, SectionView::kArchive);
  EXPECT_TRUE(ParkEvent(state, EventOn(19900601, "Copied")));
  RunMenuCommand(state, section, *section.PendingLetter);
  SpecialOptionsMenu(state, section);
  EXPECT_EQ(Descriptions(), (std::vector<std::string>{"Live one", "Live two", "Copied"}));
  EXPECT_FALSE(pc.Exists("VRN_TMP.DAT"));
  EXPECT_EQ(testkit::ReadRecordFile(pc, "VRN_OLD.DAT").events, archive);
}

// What the view removed from the archive table (the delete of the list) is gone from
// VRN_OLD.DAT once the view ends; the live table is back as it was.
TEST_F(PastViewTest, ArchiveIsWrittenBackAsTheViewLeftIt) {
  pc.Type("<Alt-C>");
  ShowPastView(state, section);
  ASSERT_EQ(section.PendingLetter, 'C');
  ASSERT_EQ(state.View, SectionView::kArchive);
  ASSERT_EQ(Descriptions(), (std::vector<std::string>{"Newest", "Middle", "Oldest"}));
  int slot = 2;
  DeleteEvent(*state.Events, slot);
  RunMenuCommand(state, section, *section.PendingLetter);
  EXPECT_NE(state.View, SectionView::kArchive);
  EXPECT_EQ(Descriptions(), (std::vector<std::string>{"Live one", "Live two"}));
  EXPECT_EQ(testkit::ReadRecordFile(pc, "VRN_OLD.DAT").events,
            (std::vector<EventRecord>{archive[0], archive[2]}));
}

TEST_F(PastViewTest, ExitFromTheViewLeavesIt) {
  pc.Type("<Esc>y");
  EXPECT_EQ(RunMenuCommand(state, section, 'V'), MonthRequest::kLeave);
  EXPECT_NE(state.View, SectionView::kArchive);
  EXPECT_EQ(Descriptions(), (std::vector<std::string>{"Live one", "Live two"}));
  EXPECT_EQ(testkit::ReadRecordFile(pc, "VRN_OLD.DAT").events, archive);
}

TEST_F(ListsTest, NoPastEvents) {
  SetEvents(Numbered(2));
  pc.Type(std::string(Look) + "x");
  const std::optional<MonthRequest> shown = ShowPastView(state, section);
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_TRUE(shots[0].Shows("There are no past events."));
  EXPECT_FALSE(shown);  // nothing shown: the menu goes on as after Esc
  EXPECT_NE(state.View, SectionView::kArchive);
  EXPECT_EQ(Descriptions(), (std::vector<std::string>{"Event 1", "Event 2"}));
}

}  // namespace
}  // namespace vrn::liststest
