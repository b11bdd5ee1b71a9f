/*
 * Exercises what loading the event table does with events dated before today: they go to the end
 * of VRN_OLD.DAT, and the table keeps what is still to come. The RollForward tests write VRN.DAT
 * (and often an archive) to a simulated PC, load inside its Run, then compare the files, the table
 * and the screen. The ArchiveView tests share a fixture whose live table has an unsaved event, and
 * they show the archive in that same table. So the live table has to be saved before the view
 * replaces it, and the view is stored back in the file's order.
 */
#include "program/archive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/store.h"
#include "platform/dos.h"
#include "program/event_file.h"
#include "testkit/faults.h"
#include "tests/program/vrn_fixture.h"

namespace vrn::eventfile_test {
namespace {

// Only trailing blanks go, so the leading blank of " You missed" is still compared, and a row of
// nothing but blanks becomes "".
std::string Trimmed(std::string row) {
  while (!row.empty() && row.back() == ' ') row.pop_back();
  return row;
}

// "prefix 1" .. "prefix n" on one date. Their notice was given (NotifyDays 30) unless notify says
// otherwise, so that rolling them forward writes no missed lines.
std::vector<EventRecord> Numbered(std::string_view prefix, int n, PackedDate date,
                                  int notify = kNoticeGivenMark) {
  std::vector<EventRecord> out;
  for (int i = 1; i <= n; ++i) {
    out.push_back(EventOn(date, std::string(prefix) + std::to_string(i)).Notice(notify).Unpadded());
  }
  return out;
}

// The descriptions that Numbered gives its events, with both ends included: Names("Old ", 6, 720)
// holds 715 names.
std::vector<std::string> Names(std::string_view prefix, int from, int to) {
  std::vector<std::string> out;
  for (int i = from; i <= to; ++i) out.push_back(std::string(prefix) + std::to_string(i));
  return out;
}

std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Loads VRN.DAT holding the events on the PC's date; the run must end normally.
void Load(Vrn& vrn, const std::vector<EventRecord>& events) {
  // The event file is written anew on each call, so loading the same events on a second Vrn acts
  // out a run that never saved its changes.
  vrn.pc.WriteFile("VRN.DAT", EventFile(events));
  // A failed ASSERT leaves only the function it stands in, here the lambda or Load itself; the
  // calling test goes on to its next line.
  ASSERT_EQ(vrn.pc.Run([&] { ASSERT_TRUE(LoadEventTable(vrn.state)); }), 0);
}

// A line break in a description shows as its glyphs: the missed line stays one line.
TEST(RollForward, TheMissedLineShowsControlBytesAsGlyphs) {
  Vrn vrn;
  // A notice value of 3 lies below the mark of 30, so the event counts as missed and its line is
  // written.
  Load(vrn, {EventOn(19900107, "Dentist\r\nforged\x07").Notice(3).Unpadded()});
  EXPECT_EQ(Trimmed(vrn.pc.Row(1)), " You missed, Sun. 1-7-1990 Dentist♪◙forged•");
  // Had the line break been carried out instead of drawn, "forged" would stand on this row and
  // pass for a line of its own.
  EXPECT_EQ(Trimmed(vrn.pc.Row(2)), "");
  // The 0x07 byte is drawn as a glyph and must not sound the bell as well.
  EXPECT_EQ(vrn.pc.io().bells(), 0);
}

// Today is Monday 8 January 1990.
TEST(RollForward, PastEventIsArchivedWithAMissedLineUnlessItsNoticeWasGiven) {
  // A notice value of 30 or more means that the notice was given. 29 is the last value that still
  // produces a missed line, and 30 the first that does not. The archived copy has the mark taken
  // off again: 58 is stored as 28 and 30 as 0, while 3 and 29 are stored as they are.
  struct Case {
    int notify;
    bool missed;
    int archived_notify;
  };
  for (const Case c :
       {Case{3, true, 3}, Case{29, true, 29}, Case{30, false, 0}, Case{58, false, 28}}) {
    SCOPED_TRACE(c.notify);
    Vrn vrn;
    const EventRecord dentist = EventOn(19900107, "Dentist").Notice(c.notify).Unpadded();
    // The three events surround the boundary: yesterday's leaves the table, while one dated today
    // is not past yet and stays.
    Load(vrn, {dentist, EventOn(19900108, "Today").Unpadded(),
               EventOn(19900109, "Tomorrow").Unpadded()});
    EXPECT_EQ(Trimmed(vrn.pc.Row(1)), c.missed ? " You missed, Sun. 1-7-1990 Dentist" : "");
    if (c.missed) {
      EXPECT_EQ(vrn.pc.Attr(2, 1), 0x1F);  // the current colour, white on blue
    }
    EXPECT_EQ(vrn.state.Missed, c.missed);
    EXPECT_EQ(Descriptions(*vrn.state.Events), (std::vector<std::string>{"Today", "Tomorrow"}));
    // Writing to the archive during a load must not leave the program in the display of past
    // events.
    EXPECT_NE(vrn.state.View, SectionView::kArchive);

    EventRecord archived = dentist;
    archived.NotifyDays = static_cast<std::uint8_t>(c.archived_notify);
    const auto record = archived.Encode();
    // The whole file is compared byte by byte: the count record first, then the one event record,
    // and nothing behind it.
    EXPECT_EQ(vrn.pc.ReadFile("VRN_OLD.DAT"),
              CountRecord("1") + std::string(record.begin(), record.end()));
  }
}

TEST(RollForward, RepeatingEventIsArchivedOnceAndLandsOnOrAfterToday) {
  struct Case {
    const char* name;
    testkit::PcOptions today;
    PackedDate date;
    char code;
    std::optional<PackedDate> lands;  // nothing: removed
  };
  // An event moves by its own period until it is no longer before today. Weekly from 19 December
  // passes 26 December and 2 January and stops at 9 January, the first date not before the 8th.
  // Annual from 5 May 1989 passes 1990 and lands in 1991 when seen in March, but in 1992 when seen
  // in June. The fifth Tuesday of January becomes 27 February, the last Tuesday of a month that
  // has only four. 31 December 2050 is the last date allowed, so a step beyond it removes the
  // event.
  const std::vector<Case> cases = {
      {"weekly, 20 days ago", On(1990, 1, 8), 19891219, 'W', 19900109},
      {"annual, seen in March", On(1991, 3, 1), 19890505, 'A', 19910505},
      {"annual, seen in June", On(1991, 6, 1), 19890505, 'A', 19920505},
      {"daily lands on today", On(1990, 1, 8), 19900101, 'D', 19900108},
      {"five-day skips the weekend", On(1990, 1, 6), 19900105, '5', 19900108},
      {"biweekly", On(1990, 1, 8), 19900101, 'B', 19900115},
      {"monthly, fifth Tuesday", On(1990, 2, 1), 19900130, 'M', 19900227},
      {"unknown code cannot move on", On(1990, 1, 8), 19900101, 'X', std::nullopt},
      {"daily reaches the last day", On(2050, 12, 31), 20501230, 'D', 20501231},
      {"annual past 2050", On(2050, 12, 31), 20501230, 'A', std::nullopt},
      {"weekly past 2050", On(2050, 12, 31), 20501228, 'W', std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Vrn vrn(c.today);
    // The notice value stays below 30, so archiving has no mark to take off and the archived
    // record can be compared with the event as a whole.
    const EventRecord event = EventOn(c.date, "Repeats").Repeats(c.code).Notice(2).Unpadded();
    Load(vrn, {event});
    const testkit::RecordFileContents archive = ReadRecordFile(vrn.pc, "VRN_OLD.DAT");
    EXPECT_EQ(archive.count_record, CountRecord("1"));
    ASSERT_EQ(archive.events.size(), 1u);
    EXPECT_EQ(archive.events[0], event);  // with its old date
    const EventTable& table = *vrn.state.Events;
    if (c.lands) {
      // This has to be fatal: slot 1 holds a meaningful event only when the table is not empty.
      ASSERT_EQ(table.Count, 1);
      EXPECT_EQ(table.Slot(1).Date, *c.lands);
    } else {
      EXPECT_EQ(table.Count, 0);
    }
  }
}

TEST(RollForward, AStartUpRewritesTheArchiveOnce) {
  for (const int past : {1, 65, 800}) {
    SCOPED_TRACE(past);
    Vrn vrn;
    // VRN.DAT holds at most 725: the rest stand in for a second pass over the same file.
    const int held = std::min(past, EventTable::kMaxEvents);
    // The events carry the given notice by default. Without it, hundreds of missed lines would
    // stop the load at a prompt for Return, and no key is typed here.
    vrn.pc.WriteFile("VRN.DAT", EventFile(Numbered("Past ", held, 19900101)));
    // Without fault rules this injects nothing and only counts the DOS calls made for each file.
    testkit::Faults faults(vrn.pc.dos());
    ASSERT_EQ(vrn.pc.Run([&] { ASSERT_TRUE(LoadEventTable(vrn.state)); }), 0);
    // The number of writes must not grow with the number of events: 725 records take one write,
    // just as a single record does.
    EXPECT_EQ(faults.Calls(platform::DosCall::kWrite, "VRN_OLD.DAT"), 1);
    EXPECT_EQ(ReadRecordFile(vrn.pc, "VRN_OLD.DAT").events.size(), static_cast<std::size_t>(held));
  }
}

// The archive's new name goes to the disk with the save of VRN.DAT that the roll-forward makes
// due: one flush of the directory for both.
TEST(RollForward, TheArchiveReachesTheDiskWithTheSaveOfTheTable) {
  Vrn vrn;
  vrn.pc.WriteFile("VRN.DAT", EventFile(Numbered("Past ", 3, 19900101)));
  testkit::Faults faults(vrn.pc.dos());
  ASSERT_EQ(vrn.pc.Run([&] {
    ASSERT_TRUE(LoadEventTable(vrn.state));
    EXPECT_EQ(faults.Calls(platform::DosCall::kDirSync, "VRN_OLD.DAT"), 0);
    ASSERT_TRUE(SaveEventTable(vrn.state));
  }),
            0);
  EXPECT_EQ(faults.Calls(platform::DosCall::kDirSync, "VRN_OLD.DAT"), 0);
  EXPECT_EQ(faults.Calls(platform::DosCall::kDirSync, "VRN.DAT"), 1);
  EXPECT_EQ(ReadRecordFile(vrn.pc, "VRN_OLD.DAT").events.size(), 3u);
}

// A run that archived its past events but ended before it wrote VRN.DAT back: the next start-up
// finds the same events in VRN.DAT, and must not archive them again.
TEST(RollForward, AStartUpAfterARunThatEndedEarlyArchivesNothingTwice) {
  // The second start-up has to recognise which of its past events already stand at the end of the
  // archive and append only those behind them. The cases vary how the two overlap: completely, in
  // part because more events became past, after the trim dropped old records, with the archive
  // consisting of the batch alone, and with identical records.
  struct Case {
    const char* name;
    std::vector<EventRecord> archive;  // before the first run
    std::vector<EventRecord> file;     // VRN.DAT of both runs
    testkit::PcOptions second;         // the date of the second run
    std::vector<std::string> expected;
  };
  const std::vector<EventRecord> old = Numbered("Old ", 2, 19891201);
  const std::vector<EventRecord> early = Numbered("Past ", 3, 19900102);
  std::vector<EventRecord> later = early;
  // On 8 January only the three "Past" events are due. By the 15th the two "Later" ones of 10
  // January are due too, so the second batch has five events, three of them archived already.
  for (const EventRecord& e : Numbered("Later ", 2, 19900110)) later.push_back(e);
  // 1 March lies after both start-up dates, so this event must not appear in the archive of either
  // run.
  later.push_back(EventOn(19900301, "Future").Unpadded());
  const std::vector<EventRecord> old720 = Numbered("Old ", 720, 19891201);
  const std::vector<EventRecord> many = Numbered("Many ", 725, 19900102);
  // Two equal records are two events. Dropping every event that has an equal in the archive, or
  // that repeats its neighbour, would be wrong; both must be there exactly once each.
  const std::vector<EventRecord> same = {EventOn(19900102, "Same").Notice(30).Unpadded(),
                                         EventOn(19900102, "Same").Notice(30).Unpadded()};
  // With 720 old records and 10 new ones the archive would hold 730, so the five oldest go and
  // "Old 6" comes first. A batch of 725 pushes out both old records and leaves no older record in
  // front of it.
  const std::vector<Case> cases = {
      {"same day", old, early, On(1990, 1, 8), Concat(Names("Old ", 1, 2), Names("Past ", 1, 3))},
      {"the date moved on", old, later, On(1990, 1, 15),
       Concat(Concat(Names("Old ", 1, 2), Names("Past ", 1, 3)), Names("Later ", 1, 2))},
      {"the trim cut into the archive", old720, Numbered("New ", 10, 19900102), On(1990, 1, 8),
       Concat(Names("Old ", 6, 720), Names("New ", 1, 10))},
      {"the batch fills the archive", old, many, On(1990, 1, 8), Names("Many ", 1, 725)},
      {"equal events in a row", old, same, On(1990, 1, 8),
       Concat(Names("Old ", 1, 2), {"Same", "Same"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Vrn first;
    first.pc.WriteFile("VRN_OLD.DAT", EncodeRecordFile(c.archive));
    Load(first, c.file);  // and the run ends without saving VRN.DAT
    Vrn second(c.second);
    // Only the archive is carried over from the first PC; its changed table is lost, as it would
    // be when a run ends early.
    second.pc.WriteFile("VRN_OLD.DAT", first.pc.ReadFile("VRN_OLD.DAT"));
    Load(second, c.file);
    const testkit::RecordFileContents archive = ReadRecordFile(second.pc, "VRN_OLD.DAT");
    EXPECT_EQ(archive.count_record, CountRecord(std::to_string(c.expected.size())));
    EXPECT_EQ(Descriptions(archive.events), c.expected);
    // A third start-up after a normal end of the second finds nothing more to archive.
    ASSERT_EQ(second.pc.Run([&] {
      ASSERT_TRUE(SaveEventTable(second.state));
      ASSERT_TRUE(LoadEventTable(second.state));
    }),
              0);
    EXPECT_EQ(Descriptions(ReadRecordFile(second.pc, "VRN_OLD.DAT").events), c.expected);
  }
}

// The archive cannot be written: the past events stay in VRN.DAT, VRN_OLD.DAT as it was, and
// the next start-up that can write it archives each once.
TEST(RollForward, AnArchiveThatCannotBeWrittenKeepsTheEventsInTheEventFile) {
  using platform::DosCall;
  struct Case {
    const char* name;
    testkit::FaultRule fault;
    bool halts;  // an I/O error after the open ends the run at once
    const char* shown;
  };
  // The number after the file name picks which call of that kind fails. The first open of
  // VRN_OLD.DAT is for the existing archive and the second for its replacement; the second close
  // belongs to the commit. Failed opens show a message and the run continues, while the later
  // errors end it with a nonzero status.
  const std::vector<Case> cases = {
      {"archive cannot be opened", {DosCall::kOpen, "VRN_OLD.DAT", 1}, false, "Drive fault!"},
      {"replacement cannot be created", {DosCall::kOpen, "VRN_OLD.DAT", 2}, false, "Drive fault!"},
      {"disk full", {DosCall::kWrite, "VRN_OLD.DAT", 1, 101}, true, nullptr},
      {"archive cannot be read", {DosCall::kRead, "VRN_OLD.DAT", 1}, true, nullptr},
      {"commit fails", {DosCall::kClose, "VRN_OLD.DAT", 2}, true, nullptr},
  };
  const std::vector<EventRecord> old = Numbered("Old ", 2, 19891201);
  // One event that would be removed, one that would move on and one still to come. "Weekly" must
  // keep 3 January when the archive fails, or that occurrence would be gone without a record of
  // it.
  const std::vector<EventRecord> file = {
      EventOn(19900102, "Past 1").Notice(30).Unpadded(),
      EventOn(19900103, "Weekly").Repeats('W').Notice(30).Unpadded(),
      EventOn(19900109, "Future").Unpadded()};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Vrn vrn;
    const std::string archive_before = testkit::Str(EncodeRecordFile(old));
    vrn.pc.WriteFile("VRN_OLD.DAT", archive_before);
    vrn.pc.WriteFile("VRN.DAT", EventFile(file));
    const std::string events_before = vrn.pc.ReadFile("VRN.DAT");
    if (c.shown) vrn.pc.Type("<Wait:100> ");  // goes on past the message
    int status = 0;
    {
      // The inner block limits the faults to this run, so that the start-up further down can write
      // the archive.
      testkit::Faults faults(vrn.pc.dos(), {c.fault});
      status = vrn.pc.Run([&] {
        ASSERT_TRUE(LoadEventTable(vrn.state));
        // Where the run goes on, this save would bring to light a table that had dropped or moved
        // its past events: VRN.DAT would no longer match its earlier bytes.
        SaveEventTable(vrn.state);  // the end of the run
      });
      EXPECT_EQ(faults.Injected(), 1);
    }
    EXPECT_EQ(status != 0, c.halts);
    if (c.shown) {
      EXPECT_TRUE(vrn.Seen(c.shown));
    }
    EXPECT_EQ(vrn.pc.ReadFile("VRN_OLD.DAT"), archive_before);
    // VRN.DAT still holds every event as it was (a halted run writes nothing at all).
    EXPECT_EQ(vrn.pc.ReadFile("VRN.DAT"), events_before);

    // The same state object plays the next start-up, so its loaded flag is cleared before the load
    // is asked for again.
    vrn.state.EventTableLoaded = false;
    ASSERT_EQ(vrn.pc.Run([&] { ASSERT_TRUE(LoadEventTable(vrn.state)); }), 0);
    EXPECT_EQ(Descriptions(ReadRecordFile(vrn.pc, "VRN_OLD.DAT").events),
              (std::vector<std::string>{"Old 1", "Old 2", "Past 1", "Weekly"}));
  }
}

TEST(RollForward, LoadAppendsBehindTheArchiveInSlotOrder) {
  Vrn vrn;
  vrn.pc.WriteFile("VRN_OLD.DAT", EncodeRecordFile(Numbered("Old ", 2, 19891201)));
  Load(vrn, Numbered("Past ", 65, 19900102));
  const testkit::RecordFileContents archive = ReadRecordFile(vrn.pc, "VRN_OLD.DAT");
  EXPECT_EQ(archive.count_record, CountRecord("67"));
  EXPECT_EQ(Descriptions(archive.events), Concat(Names("Old ", 1, 2), Names("Past ", 1, 65)));
  // None of the 65 events repeats, so nothing is left in the table.
  EXPECT_EQ(vrn.state.Events->Count, 0);
}

TEST(RollForward, TheArchiveKeepsTheNewest725) {
  Vrn vrn;
  vrn.pc.WriteFile("VRN_OLD.DAT", EncodeRecordFile(Numbered("Old ", 720, 19891201)));
  Load(vrn, Numbered("New ", 10, 19900102));
  const testkit::RecordFileContents archive = ReadRecordFile(vrn.pc, "VRN_OLD.DAT");
  EXPECT_EQ(archive.count_record, CountRecord("725"));
  // 720 and 10 make 730, five over the limit: "Old 1" to "Old 5" are dropped from the front, never
  // the new arrivals.
  EXPECT_EQ(Descriptions(archive.events), Concat(Names("Old ", 6, 720), Names("New ", 1, 10)));
}

TEST(RollForward, DamagedArchiveCountRecord) {
  const std::vector<EventRecord> old = Numbered("Old ", 2, 19891201);
  struct Case {
    const char* name;
    std::string file;
    std::vector<std::string> kept;  // of the old records
  };
  // A count that cannot be read, or is negative, gives no old records, and the archive starts
  // again with "Past" alone. A count that is too high is cut to what the file holds: 5 with two
  // records keeps both, and the new count is 3. The load does not halt for these, unlike the
  // archive view below.
  const std::vector<Case> cases = {
      {"not a number", RecordFileWithCount("abc", old), {}},
      {"empty text", RecordFileWithCount("", old), {}},
      {"negative", RecordFileWithCount("-3", old), {}},
      {"record 0 cut short", std::string(10, '\x01'), {}},
      {"empty file", "", {}},
      {"more than the file holds", RecordFileWithCount("5", old), {"Old 1", "Old 2"}},
      {"sound", RecordFileWithCount("2", old), {"Old 1", "Old 2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Vrn vrn;
    vrn.pc.WriteFile("VRN_OLD.DAT", c.file);
    Load(vrn, {EventOn(19900105, "Past").Unpadded()});
    const testkit::RecordFileContents archive = ReadRecordFile(vrn.pc, "VRN_OLD.DAT");
    std::vector<std::string> expected = c.kept;
    expected.push_back("Past");
    EXPECT_EQ(archive.count_record, CountRecord(std::to_string(expected.size())));
    EXPECT_EQ(Descriptions(archive.events), expected);
  }
}

TEST(RollForward, TwentyThreeMissedLinesWaitForReturn) {
  for (const int missed : {22, 23}) {
    SCOPED_TRACE(missed);
    Vrn vrn;
    // A notice value of 0 makes each event write its missed line, one screen row apiece.
    vrn.pc.WriteFile("VRN.DAT", EventFile(Numbered("Missed ", missed, 19900107, 0)));
    // Only Return ends the wait; the keys before it are ignored.
    if (missed == 23) vrn.pc.Type("x<Esc><F1><Enter>");
    ASSERT_EQ(vrn.pc.Run([&] { ASSERT_TRUE(LoadEventTable(vrn.state)); }), 0);
    EXPECT_TRUE(vrn.pc.io().ScriptEmpty());
    // The missed lines start at row 1, so the prompt would stand right below them, on row 24 for
    // 23 lines.
    const int prompt_row = missed + 1;
    if (missed == 23) {
      EXPECT_EQ(Trimmed(vrn.pc.Row(prompt_row)), "Press RETURN for more ...");
      // The mask drops the background half of the attribute. Columns count from 1: "RETURN" fills
      // 7 to 12, and "for" begins at 14.
      EXPECT_EQ(vrn.pc.Attr(1, prompt_row) & 0x0F, 15);
      EXPECT_EQ(vrn.pc.Attr(7, prompt_row) & 0x0F, 11);  // "RETURN" in the key colour
      EXPECT_EQ(vrn.pc.Attr(12, prompt_row) & 0x0F, 11);
      EXPECT_EQ(vrn.pc.Attr(14, prompt_row) & 0x0F, 15);  // "for more ... "
      EXPECT_EQ(vrn.pc.con().WhereY(), prompt_row + 1);
    } else {
      // With 22 lines there is no prompt, and no key was typed that could have answered one.
      EXPECT_EQ(vrn.pc.Screen().find("RETURN"), std::string::npos);
    }
  }
}

class ArchiveView : public testing::Test {
 protected:
  // The live table holds "Live" and, added in memory since the load, "Added".
  void SetUp() override {
    // 10 January is not past on the 8th, so the load leaves the event in the table and archives
    // nothing.
    vrn_.pc.WriteFile("VRN.DAT", EventFile({EventOn(19900110, "Live").Unpadded()}));
    ASSERT_EQ(vrn_.pc.Run([&] { ASSERT_TRUE(LoadEventTable(vrn_.state)); }), 0);
    EventTable& table = *vrn_.state.Events;
    // Slots count from 1, so the count is raised first and "Added" goes into slot 2. It exists
    // only in memory, which lets the tests tell whether opening the view saved the table.
    table.Slot(++table.Count) = EventOn(19900111, "Added").Unpadded();
  }

  Vrn vrn_;
};

TEST_F(ArchiveView, LoadShowsTheNewestFirstAfterSavingTheLiveTable) {
  vrn_.pc.WriteFile("VRN_OLD.DAT", EncodeRecordFile(Numbered("Old ", 3, 19891201)));
  ASSERT_EQ(vrn_.pc.Run([&] { ASSERT_TRUE(LoadArchiveView(vrn_.state)); }), 0);
  EXPECT_EQ(Descriptions(*vrn_.state.Events),
            (std::vector<std::string>{"Old 3", "Old 2", "Old 1"}));
  // "Added" can have reached the file only through the save that LoadArchiveView makes before it
  // replaces the table.
  EXPECT_EQ(vrn_.pc.ReadFile("VRN.DAT"), EventFile({EventOn(19900110, "Live").Unpadded(),
                                                    EventOn(19900111, "Added").Unpadded()}));
}

TEST_F(ArchiveView, StoreWritesTheViewBackOldestFirst) {
  vrn_.pc.WriteFile("VRN_OLD.DAT", EncodeRecordFile(Numbered("Old ", 3, 19891201)));
  ASSERT_EQ(vrn_.pc.Run([&] {
    ASSERT_TRUE(LoadArchiveView(vrn_.state));
    vrn_.state.View = SectionView::kArchive;
    int slot = 1;
    DeleteEvent(*vrn_.state.Events, slot);  // "Old 3", deleted in the view
    StoreArchiveView(vrn_.state);
  }),
            0);
  // The view is left with "Old 2", "Old 1", while the file must read "Old 1", "Old 2": storing
  // turns the order back, so that a later roll-forward can append at the end.
  EXPECT_EQ(vrn_.pc.ReadFile("VRN_OLD.DAT"),
            RecordFileWithCount("2", Numbered("Old ", 2, 19891201)));
}

TEST_F(ArchiveView, ArchiveThatCannotBeShownHalts) {
  std::vector<EventRecord> bad = Numbered("Old ", 2, 19891201);
  // Elsewhere 58, which is 28 plus the mark of 30, is accepted; 59 alone makes this otherwise
  // sound record invalid.
  bad[1].NotifyDays = 59;
  struct Case {
    const char* name;
    std::string file;
    bool opens;
  };
  // The view is stricter than the roll-forward: a count above the records present halts here
  // instead of being cut down. 726 and 725 surround the limit. The cases share one PC and one
  // table, and a view that opens replaces the live events, so that case belongs after the others.
  const std::vector<Case> cases = {
      {"726 records", RecordFileWithCount("726", Numbered("Old ", 726, 19891201)), false},
      {"negative count", RecordFileWithCount("-1", {}), false},
      {"count not a number", RecordFileWithCount("x", {}), false},
      {"count record cut short", std::string(20, '\0'), false},
      {"fewer records than counted", RecordFileWithCount("3", Numbered("Old ", 2, 19891201)),
       false},
      {"invalid record", RecordFileWithCount("2", bad), false},
      {"725 records", RecordFileWithCount("725", Numbered("Old ", 725, 19891201)), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Seen searches the screens collected so far, so the message of an earlier case would
    // otherwise count for this one.
    vrn_.screens.clear();
    vrn_.pc.WriteFile("VRN_OLD.DAT", c.file);
    if (!c.opens) vrn_.pc.Type("<Wait:100><Enter>");
    const int code = vrn_.pc.Run([&] {
      // In the halting cases the run ends inside this call, and neither check in the lambda is
      // reached; getting to the next line with a bad file is the failure.
      EXPECT_TRUE(LoadArchiveView(vrn_.state));
      EXPECT_TRUE(c.opens) << "the view opened";
    });
    // This halt also ends with status 0, so the message on the screen, not the status, tells it
    // from a view that opened.
    EXPECT_EQ(code, 0);
    EXPECT_EQ(vrn_.Seen("VRN_OLD.DAT is incompatible.  Program halting!"), !c.opens);
    if (c.opens) {
      EXPECT_EQ(vrn_.state.Events->Count, 725);
    }
  }
}

TEST_F(ArchiveView, DoesNotOpenWhenTheLiveTableCannotBeSaved) {
  const std::string on_disk = vrn_.pc.ReadFile("VRN.DAT");
  vrn_.pc.WriteFile(
      "VRN_OLD.DAT",
      EncodeRecordFile(std::vector<EventRecord>{EventOn(19891201, "Old").Unpadded()}));
  // The read-only attribute makes the save of the live table fail, and opening the view depends on
  // that save.
  ASSERT_EQ(vrn_.pc.dos().SetAttr("VRN.DAT", platform::attr::kReadOnly), 0);
  vrn_.pc.Type("<Wait:100><Enter>");
  ASSERT_EQ(vrn_.pc.Run([&] { EXPECT_FALSE(LoadArchiveView(vrn_.state)); }), 0);
  EXPECT_TRUE(vrn_.Seen("Disk is write protected!"));
  // The refusal must leave the table alone: it is the only place where "Added" exists, as the file
  // still holds just "Live".
  EXPECT_EQ(Descriptions(*vrn_.state.Events), (std::vector<std::string>{"Live", "Added"}));
  EXPECT_EQ(vrn_.pc.ReadFile("VRN.DAT"), on_disk);
}

}  // namespace
}  // namespace vrn::eventfile_test
