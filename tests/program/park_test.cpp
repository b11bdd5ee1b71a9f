// VRN_TMP.DAT: events parked outside the table while a list view of the Event section is shown.
#include "program/park.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/store.h"
#include "program/program_state.h"
#include "testkit/faults.h"
#include "tests/apps/startup_fixture.h"

namespace vrn::startup_test {
namespace {

// Runs ParkEvent, ParkOtherCategories and MergeParkedEvents on the test PC and checks the byte
// image of VRN_TMP.DAT, the table in the program state and the screens seen while a window waited.
// A test fills the table with Fill, writes or parks events in the file, and makes the call inside
// Pc::Run, whose return value it compares. Parking sends events out of the table into the file;
// merging brings them back, sorts the table and removes the file. Each Parking owns its own PC and
// state, so files and events do not pass from one case to the next.
struct Parking {
  Parking() : state(p.pc.machine()) { testkit::PrepareState(state); }

  // Slots count from 1, so Count is raised before it serves as the index. The events stay in the
  // order given, which lets a test start from an unsorted table.
  void Fill(const std::vector<EventRecord>& events) {
    EventTable& table = *state.Events;
    table.Count = 0;
    for (const EventRecord& e : events) table.Slot(++table.Count) = e;
  }

  Pc p;
  ProgramState state;
};

// A box-drawing character takes several bytes in UTF-8, so the count-and-char constructor of
// std::string cannot repeat it.
std::string Repeat(std::string_view s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Only trailing blanks go. Leading ones stay, so a comparison still checks how far a window line
// is indented.
std::string Trimmed(std::string row) {
  while (!row.empty() && row.back() == ' ') row.pop_back();
  return row;
}

// B and D carry the category HOL, and C and D share 12 January. Filtering by HOL therefore splits
// that day between table and file.
const EventRecord kA = EventOn(19900110, "A dentist").Unpadded();
const EventRecord kB = EventOn(19900111, "B holiday").Category("HOL").Unpadded();
const EventRecord kC = EventOn(19900112, "C lunch").Unpadded();
// The time puts D ahead of C within their day once the table is sorted, although C is filled in
// first.
const EventRecord kD = EventOn(19900112, "D holiday").Category("HOL").At(900).Unpadded();

TEST(ParkEvent, CreatesTheFileWhenMissingAndAppendsBehindTheParkedOnes) {
  Parking t;
  EXPECT_EQ(t.p.pc.Run([&] { EXPECT_TRUE(ParkEvent(t.state, kA)); }), 0);
  EXPECT_EQ(t.p.pc.ReadFile("VRN_TMP.DAT"), RecordFileWithCount("1", {kA}));
  // The second call finds a file holding one record. It has to raise the count and leave A in
  // front of B.
  EXPECT_EQ(t.p.pc.Run([&] { EXPECT_TRUE(ParkEvent(t.state, kB)); }), 0);
  EXPECT_EQ(t.p.pc.ReadFile("VRN_TMP.DAT"), RecordFileWithCount("2", {kA, kB}));
}

TEST(ParkEvent, ADamagedCountNeverLetsTheEventOverwriteAParkedOne) {
  for (const char* count : {"x", "", "-3", "9"}) {
    SCOPED_TRACE(count);
    Parking t;
    // The file holds two records whatever its count says. The new count is 3 for each damaged
    // text, so it follows from the records present: "9" leaves no gap and "-3" loses nothing.
    t.p.pc.WriteFile("VRN_TMP.DAT", RecordFileWithCount(count, {kA, kB}));
    EXPECT_EQ(t.p.pc.Run([&] { EXPECT_TRUE(ParkEvent(t.state, kC)); }), 0);
    EXPECT_EQ(t.p.pc.ReadFile("VRN_TMP.DAT"), RecordFileWithCount("3", {kA, kB, kC}));
  }
}

TEST(ParkOtherCategories, KeepsOneCategoryAndParksTheRestThenTheMergeBringsThemBack) {
  Parking t;
  t.Fill({kA, kB, kC, kD});
  SortEvents(*t.state.Events, 1, 4);
  const std::vector<std::string> all = Descriptions(*t.state.Events);
  ASSERT_EQ(all, (std::vector<std::string>{"A dentist", "B holiday", "D holiday", "C lunch"}));

  EXPECT_EQ(t.p.pc.Run([&] { EXPECT_TRUE(ParkOtherCategories(t.state, "HOL")); }), 0);
  EXPECT_EQ(Descriptions(*t.state.Events), (std::vector<std::string>{"B holiday", "D holiday"}));
  // Parked events keep their table order, and the ones that stay close up to slots 1 and 2.
  EXPECT_EQ(t.p.pc.ReadFile("VRN_TMP.DAT"), RecordFileWithCount("2", {kA, kC}));
  // The day counts were taken from the whole table.
  ASSERT_EQ(t.state.DayCounts.PairCount, 3);
  // Three dates give three pairs, and the last stands for 12 January. It still counts both C and
  // D, although C is in the file by now.
  EXPECT_EQ(t.state.DayCounts.Pairs[2].Date, 19900112);
  EXPECT_EQ(t.state.DayCounts.Pairs[2].Events, 2);

  EXPECT_EQ(t.p.pc.Run([&] { MergeParkedEvents(t.state); }), 0);
  EXPECT_EQ(Descriptions(*t.state.Events), all);
  EXPECT_FALSE(t.p.pc.Exists("VRN_TMP.DAT"));
}

TEST(MergeParkedEvents, CountZeroDeletesTheFileAndLeavesTheTableSorted) {
  Parking t;
  // The table starts out of order, so the sorted result shows that the merge sorts even when it
  // takes nothing from the file.
  t.Fill({kC, kA});
  t.p.pc.WriteFile("VRN_TMP.DAT", EncodeRecordFile({}));
  EXPECT_EQ(t.p.pc.Run([&] { MergeParkedEvents(t.state); }), 0);
  EXPECT_EQ(Descriptions(*t.state.Events), (std::vector<std::string>{"A dentist", "C lunch"}));
  EXPECT_FALSE(t.p.pc.Exists("VRN_TMP.DAT"));
}

// Events back in the table must not come back a second time from a file that could not be
// deleted.
TEST(MergeParkedEvents, AFileThatCannotBeDeletedIsEmptiedSoNothingComesBackTwice) {
  Parking t;
  t.Fill({kC});
  t.p.pc.WriteFile("VRN_TMP.DAT", EncodeRecordFile(std::vector<EventRecord>{kA}));
  testkit::Faults faults(t.p.pc.dos(), {{platform::DosCall::kDelete, "VRN_TMP.DAT", 1, 5}});
  EXPECT_EQ(t.p.pc.Run([&] { MergeParkedEvents(t.state); }), 0);
  EXPECT_EQ(t.p.pc.ReadFile("VRN_TMP.DAT"), RecordFileWithCount("0", {}));
  // The second merge reads a count of 0, so A stays in the table once.
  EXPECT_EQ(t.p.pc.Run([&] { MergeParkedEvents(t.state); }), 0);
  EXPECT_EQ(Descriptions(*t.state.Events), (std::vector<std::string>{"A dentist", "C lunch"}));
}

TEST(MergeParkedEvents, ADamagedFileEndsTheProgramWithTheTerminatingError) {
  EventRecord invalid = kB;
  // The count of 2 matches the records in that case, so the date in 2051 alone makes the file
  // damaged. The valid A in front of it must not be taken either.
  invalid.Date = 20510101;
  struct Case {
    const char* name;
    std::string file;
  };
  const std::vector<Case> cases = {
      {"count not a number", RecordFileWithCount("abc", {kA})},
      {"empty count", RecordFileWithCount("", {kA})},
      {"negative count", RecordFileWithCount("-1", {kA})},
      {"fewer records than counted", RecordFileWithCount("2", {kA})},
      {"short count record", CountRecord("1").substr(0, 10)},
      {"invalid event", RecordFileWithCount("2", {kA, invalid})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Parking t;
    t.Fill({kC});
    t.p.pc.WriteFile("VRN_TMP.DAT", c.file);
    EXPECT_EQ(t.p.pc.Run([&] { MergeParkedEvents(t.state); }), 0);
    // The title row is 47 cells wide: two corners, 13 line cells on each side and the 19
    // characters of the title.
    EXPECT_EQ(t.p.pc.Text(17, 7, 47),
              "╒" + Repeat("═", 13) + " Terminating Error " + Repeat("═", 13) + "╕");
    EXPECT_EQ(Trimmed(t.p.pc.Text(18, 8, 45)), "                 Program halted!");
    EXPECT_EQ(Trimmed(t.p.pc.Text(18, 9, 45)), "        Unable to restore programs data!");
    EXPECT_EQ(t.state.Events->Count, 1);  // nothing of the file was taken
  }
}

TEST(MergeParkedEvents, AMissingFileIsAskedForUntilItIsThereOrEscEnds) {
  {
    Parking t;
    t.Fill({kC});
    t.p.pc.Type("<Wait:100><Esc>");
    // Leaving with Esc is told apart by the return value 1; the halt on a damaged file returns 0.
    EXPECT_EQ(t.p.pc.Run([&] { MergeParkedEvents(t.state); }), 1);
    EXPECT_TRUE(t.p.Seen(" Critical Error "));
  }
  Parking t;
  t.Fill({kC});
  // The user puts the disk in while the window waits, then presses a key.
  bool written = false;
  // The handler calls Keep itself, so that the Seen checks below have screens to search.
  t.p.pc.machine().SetTickHandler([&] {
    t.p.Keep();
    // Written once only: a later tick would otherwise create the file again after the merge has
    // deleted it.
    if (!written) t.p.pc.WriteFile("VRN_TMP.DAT", EncodeRecordFile(std::vector<EventRecord>{kA}));
    written = true;
  });
  t.p.pc.Type("<Wait:100>x");
  EXPECT_EQ(t.p.pc.Run([&] { MergeParkedEvents(t.state); }), 0);
  EXPECT_TRUE(t.p.Seen(" Critical Error "));
  EXPECT_TRUE(t.p.Seen("       Can't find file VRN_TMP.DAT!"));
  EXPECT_TRUE(t.p.Seen("    Insert disk which contains the file."));
  EXPECT_TRUE(t.p.Seen(" Press any key to continue, or ESC to exit."));
  EXPECT_EQ(Descriptions(*t.state.Events), (std::vector<std::string>{"A dentist", "C lunch"}));
  EXPECT_FALSE(t.p.pc.Exists("VRN_TMP.DAT"));
}

TEST(MergeParkedEvents, StopsAt725EventsAndArchivesTheRest) {
  Parking t;
  std::vector<EventRecord> full;
  // One slot below the limit of 725. Numbers from 1000 to 1723 have equal width, so their text
  // order is their number order.
  for (int i = 0; i < 724; ++i)
    full.push_back(EventOn(19900201, "Event " + std::to_string(1000 + i)).Unpadded());
  t.Fill(full);
  const EventRecord x = EventOn(19900115, "X").Unpadded();
  const EventRecord y = EventOn(19900116, "Y").Unpadded();
  const EventRecord z = EventOn(19900117, "Z").Unpadded();
  // Of the three parked events only X still fits, as 724 + 1 = 725. Y and Z go to VRN_OLD.DAT.
  t.p.pc.WriteFile("VRN_TMP.DAT", EncodeRecordFile(std::vector<EventRecord>{x, y, z}));
  t.p.pc.Type("<Wait:100><Enter>");
  EXPECT_EQ(t.p.pc.Run([&] { MergeParkedEvents(t.state); }), 0);
  EXPECT_EQ(t.state.Events->Count, 725);
  // X is dated in January, ahead of the February events, so it sorts into slot 1.
  EXPECT_EQ(t.state.Events->Slot(1).Description.Text(), "X");
  EXPECT_EQ(t.state.Events->Slot(2).Description.Text(), "Event 1000");
  EXPECT_EQ(t.p.pc.ReadFile("VRN_OLD.DAT"), RecordFileWithCount("2", {y, z}));
  EXPECT_TRUE(t.p.Seen("The calendar is full: 2 events went to the past events list."));
  EXPECT_FALSE(t.p.pc.Exists("VRN_TMP.DAT"));
}

}  // namespace
}  // namespace vrn::startup_test
