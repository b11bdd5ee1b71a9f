// VRN_TMP.DAT: events parked outside the table while a list view of the Event section is shown.
#include "program/park.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/store.h"
#include "program/program_state.h"
#include "testkit/faults.h"
#include "tests/apps/startup_fixture.h"

namespace vrn::startup_test {
namespace {

// Gives a test the parking functions on a bare program state, without the start-up that the
// LeftOverParkedEvents tests go through.
struct Parking {
  Parking() : state(p.pc.machine()) { testkit::PrepareState(state); }

  // Replaces the table's events in the order given, without sorting. Slots above the new Count
  // keep what they held.
  void Fill(const std::vector<EventRecord>& events) {
    EventTable& table = *state.Events;
    table.Count = 0;
    for (const EventRecord& e : events) table.Slot(++table.Count) = e;
  }

  // Must be declared before state: members are initialised in this order, and state is built from
  // this PC's machine.
  Pc p;
  ProgramState state;
};

// Takes a string and not a char because the box-drawing characters are several bytes long in
// UTF-8.
std::string Repeat(std::string_view s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Removes the blanks that fill up a screen row but keeps the leading ones, so a message's
// indentation is still compared.
std::string Trimmed(std::string row) {
  while (!row.empty() && row.back() == ' ') row.pop_back();
  return row;
}

// Events as a multiset: their byte images, sorted.
std::vector<std::string> Bag(const std::vector<EventRecord>& events) {
  std::vector<std::string> out;
  // Duplicates are kept, so a table with an event twice does not equal one with it once.
  for (const EventRecord& e : events) out.push_back(Str(e.Encode()));
  std::sort(out.begin(), out.end());
  return out;
}

// B and D share the category HOL, and C and D share 12 January. That lets the tests split the
// table by category and still see two events on one day.
const EventRecord kA = EventOn(19900110, "A dentist").Unpadded();
const EventRecord kB = EventOn(19900111, "B holiday").Category("HOL").Unpadded();
const EventRecord kC = EventOn(19900112, "C lunch").Unpadded();
const EventRecord kD = EventOn(19900112, "D holiday").Category("HOL").At(900).Unpadded();

// The first call writes a file with count 1; the second must raise the count to 2 and put its
// record behind the first, in parking order and not sorted.
TEST(ParkEvent, CreatesTheFileWhenMissingAndAppendsBehindTheParkedOnes) {
  Parking t;
  EXPECT_EQ(t.p.pc.Run([&] { EXPECT_TRUE(ParkEvent(t.state, kA)); }), 0);
  EXPECT_EQ(t.p.pc.ReadFile("VRN_TMP.DAT"), RecordFileWithCount("1", {kA}));
  EXPECT_EQ(t.p.pc.Run([&] { EXPECT_TRUE(ParkEvent(t.state, kB)); }), 0);
  EXPECT_EQ(t.p.pc.ReadFile("VRN_TMP.DAT"), RecordFileWithCount("2", {kA, kB}));
}

// The file holds two records whatever its count claims. The new event must become the third and
// the count be repaired to 3; trusting -3 or 9 would put the record in the wrong place.
TEST(ParkEvent, ADamagedCountNeverLetsTheEventOverwriteAParkedOne) {
  for (const char* count : {"x", "", "-3", "9"}) {
    SCOPED_TRACE(count);
    Parking t;
    t.p.pc.WriteFile("VRN_TMP.DAT", RecordFileWithCount(count, {kA, kB}));
    EXPECT_EQ(t.p.pc.Run([&] { EXPECT_TRUE(ParkEvent(t.state, kC)); }), 0);
    EXPECT_EQ(t.p.pc.ReadFile("VRN_TMP.DAT"), RecordFileWithCount("3", {kA, kB, kC}));
  }
}

TEST(ParkOtherCategories, KeepsOneCategoryAndParksTheRestThenTheMergeBringsThemBack) {
  Parking t;
  t.Fill({kA, kB, kC, kD});
  // Puts slots 1 to 4 in order, as the table is when a view starts. D, at 900, comes before C on
  // the same day.
  SortEvents(*t.state.Events, 1, 4);
  const std::vector<std::string> all = Descriptions(*t.state.Events);
  ASSERT_EQ(all, (std::vector<std::string>{"A dentist", "B holiday", "D holiday", "C lunch"}));

  EXPECT_EQ(t.p.pc.Run([&] { EXPECT_TRUE(ParkOtherCategories(t.state, "HOL")); }), 0);
  EXPECT_EQ(Descriptions(*t.state.Events), (std::vector<std::string>{"B holiday", "D holiday"}));
  EXPECT_EQ(t.p.pc.ReadFile("VRN_TMP.DAT"), RecordFileWithCount("2", {kA, kC}));
  // The day counts were taken from the whole table.
  ASSERT_EQ(t.state.DayCounts.PairCount, 3);
  // Pairs counts from 0, so index 2 is the third day. Its two events are C and D, although C has
  // already been parked and D alone is left in the table.
  EXPECT_EQ(t.state.DayCounts.Pairs[2].Date, 19900112);
  EXPECT_EQ(t.state.DayCounts.Pairs[2].Events, 2);

  // The merge sorts as well as adds: A and C return to their old places among B and D, and the
  // file is deleted because its events are in the table again.
  EXPECT_EQ(t.p.pc.Run([&] { MergeParkedEvents(t.state); }), 0);
  EXPECT_EQ(Descriptions(*t.state.Events), all);
  EXPECT_FALSE(t.p.pc.Exists("VRN_TMP.DAT"));
}

TEST(MergeParkedEvents, CountZeroDeletesTheFileAndLeavesTheTableSorted) {
  Parking t;
  // Filled out of order on purpose: the table must come out sorted even though the file
  // contributes no event.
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
  // Makes deleting the file fail, and stays in force for both merges below.
  testkit::Faults faults(t.p.pc.dos(), {{platform::DosCall::kDelete, "VRN_TMP.DAT", 1, 5}});
  EXPECT_EQ(t.p.pc.Run([&] { MergeParkedEvents(t.state); }), 0);
  EXPECT_EQ(t.p.pc.ReadFile("VRN_TMP.DAT"), RecordFileWithCount("0", {}));
  // The second merge reads the emptied file, count 0, so A stays in the table once. Had the record
  // been left there, A would now appear twice.
  EXPECT_EQ(t.p.pc.Run([&] { MergeParkedEvents(t.state); }), 0);
  EXPECT_EQ(Descriptions(*t.state.Events), (std::vector<std::string>{"A dentist", "C lunch"}));
}

TEST(MergeParkedEvents, ADamagedFileEndsTheProgramWithTheTerminatingError) {
  EventRecord invalid = kB;
  // The other fields are those of a valid event, so the year 2051 alone makes the record invalid.
  invalid.Date = 20510101;
  struct Case {
    const char* name;
    std::string file;
  };
  // In the last case the record before the bad one is valid. It must not be taken either, so the
  // file has to be checked to its end before the table changes.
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
    // The halt is an orderly end of the program and gives exit code 0, unlike Esc at the missing
    // file window, which gives 1.
    EXPECT_EQ(t.p.pc.Run([&] { MergeParkedEvents(t.state); }), 0);
    // The top border is 1 + 13 + 19 + 13 + 1 = 47 columns wide from column 17, so the text rows
    // inside it start at column 18 and are 45 wide.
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
    // Esc gives up and ends the run with exit code 1 instead of going on without the parked
    // events.
    EXPECT_EQ(t.p.pc.Run([&] { MergeParkedEvents(t.state); }), 1);
    EXPECT_TRUE(t.p.Seen(" Critical Error "));
  }
  Parking t;
  t.Fill({kC});
  // The user puts the disk in while the window waits, then presses a key.
  bool written = false;
  // The file appears at the first tick and is written once. Without the flag, a tick after the
  // merge had deleted it would put it back and the last check would fail. Keep saves the screens
  // that Seen searches.
  t.p.pc.machine().SetTickHandler([&] {
    t.p.Keep();
    if (!written) t.p.pc.WriteFile("VRN_TMP.DAT", EncodeRecordFile(std::vector<EventRecord>{kA}));
    written = true;
  });
  // Any key other than Esc makes the program look for the file again.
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
  // One slot short of full. Numbering from 1000 keeps the names at four digits, so their text
  // order is also their number order, with Event 1000 first.
  for (int i = 0; i < 724; ++i)
    full.push_back(EventOn(19900201, "Event " + std::to_string(1000 + i)).Unpadded());
  t.Fill(full);
  const EventRecord x = EventOn(19900115, "X").Unpadded();
  const EventRecord y = EventOn(19900116, "Y").Unpadded();
  const EventRecord z = EventOn(19900117, "Z").Unpadded();
  t.p.pc.WriteFile("VRN_TMP.DAT", EncodeRecordFile(std::vector<EventRecord>{x, y, z}));
  t.p.pc.Type("<Wait:100><Enter>");
  EXPECT_EQ(t.p.pc.Run([&] { MergeParkedEvents(t.state); }), 0);
  EXPECT_EQ(t.state.Events->Count, 725);
  // Of the three parked events just X fits, since 724 + 1 = 725. It is dated before the February
  // events and so sorts to slot 1.
  EXPECT_EQ(t.state.Events->Slot(1).Description.Text(), "X");
  EXPECT_EQ(t.state.Events->Slot(2).Description.Text(), "Event 1000");
  // The events that did not fit are archived in their file order although neither is past, because
  // they would otherwise be lost when VRN_TMP.DAT is deleted.
  EXPECT_EQ(t.p.pc.ReadFile("VRN_OLD.DAT"), RecordFileWithCount("2", {y, z}));
  EXPECT_TRUE(t.p.Seen("The calendar is full: 2 events went to the past events list."));
  EXPECT_FALSE(t.p.pc.Exists("VRN_TMP.DAT"));
}

TEST(ParkOtherCategories, TheWholeTableIsInVrnDatBeforeAnyEventIsParked) {
  Parking t;
  t.p.pc.WriteFile("VRN.DAT", EventFile({kA, kB}));
  // Stands in for a load; without it the save that comes ahead of parking would be refused.
  t.state.EventTableLoaded = true;
  t.Fill({kA, kB, kC});  // C was added in this run
  EXPECT_EQ(t.p.pc.Run([&] { EXPECT_TRUE(ParkOtherCategories(t.state, "HOL")); }), 0);
  // All three events are in VRN.DAT, including C and those about to be parked. A run that dies
  // during the view therefore loses nothing.
  EXPECT_EQ(t.p.pc.ReadFile("VRN.DAT"), EventFile({kA, kB, kC}));
  EXPECT_EQ(t.p.pc.ReadFile("VRN_TMP.DAT"), RecordFileWithCount("2", {kA, kC}));

  // When VRN.DAT cannot take it, nothing is parked and the view does not start.
  Parking ro;
  ro.p.pc.WriteFile("VRN.DAT", EventFile({kA, kB}));
  ASSERT_EQ(ro.p.pc.dos().SetAttr("VRN.DAT", platform::attr::kReadOnly), 0);
  ro.state.EventTableLoaded = true;
  ro.Fill({kA, kB, kC});
  ro.p.pc.Type("<Wait:100><Enter>");
  EXPECT_EQ(ro.p.pc.Run([&] { EXPECT_FALSE(ParkOtherCategories(ro.state, "HOL")); }), 0);
  EXPECT_TRUE(ro.p.Seen("Disk is write protected!"));
  // A failed call must leave the table whole, as the caller has no parked events to merge back.
  EXPECT_EQ(ro.state.Events->Count, 3);
  EXPECT_FALSE(ro.p.pc.Exists("VRN_TMP.DAT"));
}

// A run that ended while events were parked (killed, or the power gone) left VRN_TMP.DAT behind:
// the next start brings back what VRN.DAT lacks and drops what it holds.
TEST(LeftOverParkedEvents, TheNextStartBringsBackWhatVrnDatLacksAndNothingTwice) {
  // Differs from kA in the notice mark alone, which is enough to make it another event when the
  // parked ones are matched.
  EventRecord a_noticed = kA;
  a_noticed.NotifyDays = 33;
  const EventRecord past = EventOn(19900105, "Past copy").Unpadded().Notice(30);
  struct Case {
    const char* name;
    std::vector<EventRecord> in_file, parked, kept;
    std::vector<EventRecord> archived;
  };
  // Matching goes by whole records and by number of copies. With A and B in VRN.DAT and A parked
  // twice, one parked A is accounted for and the other comes back, giving A, A, B.
  const std::vector<Case> cases = {
      {"all parked ones in VRN.DAT", {kA, kB, kC}, {kA, kC}, {kA, kB, kC}, {}},
      {"one VRN.DAT lacks", {kA, kB}, {kA, kC}, {kA, kB, kC}, {}},
      {"twice parked, once in VRN.DAT", {kA, kB}, {kA, kA}, {kA, kA, kB}, {}},
      {"a parked one that differs in a byte", {kA, kB}, {a_noticed}, {kA, kB, a_noticed}, {}},
      {"a parked one gone past is archived", {kA}, {past}, {kA}, {past}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pc p;
    WriteDataFiles(p.pc, "", c.in_file);
    p.pc.WriteFile("VRN_TMP.DAT", EncodeRecordFile(c.parked));
    EXPECT_EQ(p.Vrn({"-r"}, "<Enter>"), 0);
    const std::string saved = p.pc.ReadFile("VRN.DAT");
    auto table = std::make_unique<EventTable>();
    table->DecodeFrom(std::span(reinterpret_cast<const std::uint8_t*>(saved.data()), saved.size()));
    // Compares without regard to order, since the question is which events survived and how often.
    EXPECT_EQ(Bag(std::vector<EventRecord>(table->Slots.begin(),
                                           table->Slots.begin() + table->UsedSlots())),
              Bag(c.kept));
    if (c.archived.empty()) {
      EXPECT_FALSE(p.pc.Exists("VRN_OLD.DAT"));
    } else {
      // The event of 5 January lies before today, the 8th, so it goes to the archive instead of
      // the table, and its notice of 30 is stored there as 0.
      EventRecord rolled = c.archived[0];
      rolled.NotifyDays = 0;
      EXPECT_EQ(p.pc.ReadFile("VRN_OLD.DAT"), RecordFileWithCount("1", {rolled}));
    }
    EXPECT_FALSE(p.pc.Exists("VRN_TMP.DAT"));
  }
}

// The run after a kill in the display by category visits the list of past events: the events
// parked then come back once, not a second time beside those of VRN.DAT.
TEST(LeftOverParkedEvents, TheListOfPastEventsDoesNotBringThemInASecondTime) {
  testkit::PcOptions options = On(1990, 1, 8);
  options.dos_major = 2;  // no clock: the fixture keeps the screens at the timer ticks
  options.dos_minor = 10;
  Pc p(options);
  WriteDataFiles(p.pc, "", {kA, kB, kC});
  p.pc.WriteFile("VRN_CAT.DAT", CategoryFile(2, {"MSC", "HOL"}));
  p.pc.WriteFile(
      "VRN_OLD.DAT",
      EncodeRecordFile(std::vector<EventRecord>{EventOn(19891201, "Archived").Unpadded()}));
  p.pc.WriteFile("VRN_TMP.DAT", EncodeRecordFile(std::vector<EventRecord>{kA, kC}));
  // Alt-V opens the list of past events; Esc and y then end the program, which leaves the calendar
  // in VRN.DAT.
  EXPECT_EQ(p.Vrn({"-e"}, "<Alt-V><Wait:100><Esc>y"), 0);
  EXPECT_TRUE(p.Seen("Past Events List"));
  const std::string saved = p.pc.ReadFile("VRN.DAT");
  // Both parked events are already in VRN.DAT, so the count stays 3; bringing them in again would
  // make it 5.
  EXPECT_EQ(CountOf(saved), 3);
  EXPECT_FALSE(p.pc.Exists("VRN_TMP.DAT"));
}

// One that could not be read stays as it is; a damaged one is said to be lost.
TEST(LeftOverParkedEvents, AFileThatCannotBeBroughtBackIsSaid) {
  {
    Pc p;
    WriteDataFiles(p.pc, "", {kA});
    p.pc.WriteFile("VRN_TMP.DAT", RecordFileWithCount("abc", {kC}));
    // The first Enter answers the message and the second belongs to the ordinary run, which goes
    // on to a normal end. During a merge the same damage halts the program.
    EXPECT_EQ(p.Vrn({"-r"}, "<Wait:100><Enter><Enter>"), 0);
    EXPECT_TRUE(p.Seen("VRN_TMP.DAT is incompatible: its events cannot be brought back."));
    EXPECT_EQ(p.pc.ReadFile("VRN.DAT"), EventFile({kA}));
  }
  Pc p;
  WriteDataFiles(p.pc, "", {kA});
  std::filesystem::create_directory(p.pc.Host("VRN_TMP.DAT"));  // there, but cannot be read
  EXPECT_EQ(p.Vrn({"-r"}, "<Wait:100><Enter><Enter>"), 0);
  EXPECT_TRUE(p.Seen("Drive fault!"));
  // What could not be read may still hold events, so it must not be deleted or replaced.
  EXPECT_TRUE(std::filesystem::is_directory(p.pc.Host("VRN_TMP.DAT")));
}

// A run kept out of the data directory, or ended before it loaded VRN.DAT, leaves VRN_TMP.DAT to
// the program that holds the directory.
TEST(LeftOverParkedEvents, ARunKeptOutLeavesTheFileOfTheProgramThatHoldsTheDirectory) {
  Pc p;
  WriteDataFiles(p.pc, "", {kA});
  const std::string parked = Str(EncodeRecordFile(std::vector<EventRecord>{kC}));
  p.pc.WriteFile("VRN_TMP.DAT", parked);
  platform::DosConfig config;
  // Drive numbers start at 0 for A, so index 2 is C. Both systems thus see the same host directory
  // and compete for one lock.
  config.drives[2] = p.pc.Drive('C');
  config.start_directory = p.pc.Drive('C');
  platform::Dos other(
      config, [] { return platform::LocalDateTime{}; }, nullptr);
  // The result and its Dos object live until the end of the test, so the run below finds the
  // directory taken.
  platform::Dos::LockResult held = other.LockDirectory("C:\\VRN", kDataFileNames);
  ASSERT_EQ(held.error, 0);
  EXPECT_EQ(p.Vrn({"-r"}, "<Wait:100><Enter>"), kExitInUse);
  EXPECT_TRUE(p.Seen("VRN.DAT is in use by another program."));
  // Compares the bytes, not just the presence of the file: the run kept out must neither merge nor
  // empty it, because the holder may still need its parked events.
  EXPECT_EQ(p.pc.ReadFile("VRN_TMP.DAT"), parked);
}

}  // namespace
}  // namespace vrn::startup_test
