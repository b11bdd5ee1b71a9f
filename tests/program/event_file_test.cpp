/*
 * Exercises loading, saving and restoring the event table against VRN.DAT on a simulated PC. A
 * test places a file image on the host disk, calls the program inside Run, then compares screen
 * messages, program state and the bytes left on disk. Load, save and restore share the program
 * state: a load that succeeds sets EventTableLoaded, without which a save is refused, and the
 * content last read or written decides whether a later save touches the disk. Images come from the
 * fixture's builders or are assembled here byte by byte, so that the layout is checked
 * independently of the encoder.
 */
#include "program/event_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "testkit/faults.h"
#include "tests/program/vrn_fixture.h"

namespace vrn::eventfile_test {
namespace {

// Serves as the rewrite detector: a save that writes puts a new file under the name, so the inode
// number changes even where the bytes alone could not tell.
ino_t Inode(const testkit::TestPc& pc, std::string_view dos_path) {
  struct stat st {};
  ::stat(pc.Host(dos_path).c_str(), &st);
  return st.st_ino;
}

// Low byte first, whatever the host's byte order: 0x1234 is stored as 34 12.
void Put16(std::string& image, std::size_t at, std::uint16_t v) {
  image[at] = static_cast<char>(v & 0xFF);
  image[at + 1] = static_cast<char>(v >> 8);
}

// Same byte order as Put16 over four bytes: the date 19900110 is 0x012FA6CE and is stored as CE A6
// 2F 01.
void Put32(std::string& image, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) image[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// One slot written byte by byte at its offset: the text bytes behind each length are filled
// with 'z' so that keeping them shows.
void PutSlot(std::string& image, int slot, std::string_view description, std::string_view category,
             char repetition, std::uint32_t date, std::uint8_t notify, std::uint16_t time) {
  // Slots are numbered from 1 and take 63 bytes each behind a 16-byte header, so slot 1 starts at
  // 16, slot 2 at 79 and slot 3 at 142.
  const std::size_t at = 16 + static_cast<std::size_t>(slot - 1) * 63;
  // One length byte and 50 text bytes. A 15-character description leaves 35 bytes of 'z' behind
  // it, which a loader that cleared or padded the text would change.
  image.replace(at, 51, 51, 'z');
  image[at] = static_cast<char>(description.size());
  image.replace(at + 1, description.size(), description);
  // The category has the same form with three text bytes, at offsets 51 to 54 of the slot.
  image.replace(at + 51, 4, 4, 'z');
  image[at + 51] = static_cast<char>(category.size());
  image.replace(at + 52, category.size(), category);
  image[at + 55] = repetition;
  Put32(image, at + 56, date);
  image[at + 60] = static_cast<char>(notify);
  Put16(image, at + 61, time);
}

// Today is Monday 8 January 1990 (the test PC's date).
std::string HandBuiltImage() {
  // The size is fixed whatever the count: 16 + 725 * 63 = 45691 bytes, with unused slots present
  // in the file.
  std::string image(EventTable::kSize, '\0');
  Put16(image, 0, 2);       // Count
  Put16(image, 2, 0x1234);  // FirstShown: carries no meaning, kept
  for (int i = 0; i < 10; ++i) image[4 + i] = static_cast<char>(0xA1 + i);  // reserved
  Put16(image, 14, 1);                                                      // RepeatDisplay
  // Both events lie after today and stand in date order, so loading has no reason to move or
  // change them and the image can come back byte for byte.
  PutSlot(image, 1, "2:15 PM Dentist", "MSC", 'W', 19900110, 5, 1415);
  PutSlot(image, 2, "Meeting", " HO", ' ', 19900112, 33, 9999);
  // Bytes above Count belong to no event, yet they must survive a load and a save. This marks all
  // of slot 3, offsets 142 to 204.
  image.replace(16 + 2 * 63, 63, 63, '\xEE');  // slot 3, above Count
  image[EventTable::kSize - 1] = 0x55;         // the last byte of slot 725
  return image;
}

TEST(EventFile, HandBuiltImageLoadsAndSavesBackByteExact) {
  Vrn vrn;
  const std::string image = HandBuiltImage();
  vrn.pc.WriteFile("VRN.DAT", image);
  // A failing ASSERT inside the lambda leaves the lambda and not the test, which is why the result
  // of Run is asserted as well.
  ASSERT_EQ(vrn.pc.Run([&] {
    ASSERT_TRUE(LoadEventTable(vrn.state));
    EXPECT_TRUE(vrn.state.EventTableLoaded);
    EXPECT_TRUE(vrn.state.RepeatDisplay);
    const EventTable& table = *vrn.state.Events;
    ASSERT_EQ(table.Count, 2);
    const EventRecord& first = table.Slot(1);
    EXPECT_EQ(first.Description.Text(), "2:15 PM Dentist");
    EXPECT_EQ(first.CategoryCode.Text(), "MSC");
    EXPECT_EQ(first.Repetition, RepetitionCode::kWeekly);
    EXPECT_EQ(first.Date, 19900110);
    EXPECT_EQ(first.NotifyDays, 5);
    EXPECT_EQ(first.Time, 1415);
    // The leading blank is part of the code and must not be trimmed.
    EXPECT_EQ(table.Slot(2).CategoryCode.Text(), " HO");
    EXPECT_EQ(table.Slot(2).NotifyDays, 33);
    // The stored 9999 is the value for an event without a time.
    EXPECT_EQ(table.Slot(2).Time, kNoTime);
    EXPECT_TRUE(SaveEventTable(vrn.state));
  }),
            0);
  EXPECT_EQ(vrn.pc.ReadFile("VRN.DAT"), image);
  // The rewrite leaves nothing of itself behind beside the file.
  std::vector<std::string> names;
  // Lists the whole data directory, so a temporary or backup file under whatever name would fail
  // the comparison.
  for (const auto& entry : std::filesystem::directory_iterator(vrn.pc.Host("C:\\VRN"))) {
    names.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(names, std::vector<std::string>{"VRN.DAT"});
}

// The word at offset 14 is not a plain zero or non-zero flag: 2 loads as off, and the save then
// writes it back as 0.
TEST(EventFile, RepetitionDisplayIsOnOnlyForOne) {
  struct Case {
    std::uint16_t stored;
    bool flag;
    std::uint8_t saved;
  };
  for (const Case c : {Case{0, false, 0}, Case{1, true, 1}, Case{2, false, 0}}) {
    SCOPED_TRACE(c.stored);
    Vrn vrn;
    std::string image = EventFile({});
    // Patches the header of an otherwise valid empty table, so this word is all that differs
    // between the cases.
    Put16(image, 14, c.stored);
    vrn.pc.WriteFile("VRN.DAT", image);
    ASSERT_EQ(vrn.pc.Run([&] {
      ASSERT_TRUE(LoadEventTable(vrn.state));
      EXPECT_EQ(vrn.state.RepeatDisplay, c.flag);
      SaveEventTable(vrn.state);
    }),
              0);
    EXPECT_EQ(static_cast<std::uint8_t>(vrn.pc.ReadFile("VRN.DAT")[14]), c.saved);
  }
}

// Takes both ends of the accepted range; 726 and -1 are covered by the halting test that follows.
TEST(EventFile, CountLimitsLoad) {
  for (const int count : {0, 725}) {
    SCOPED_TRACE(count);
    Vrn vrn;
    std::vector<EventRecord> events;
    // The remainder keeps the dates valid in a 28-day February: i = 27 gives 19900228 and i = 28
    // starts again at 19900201. All lie in the future, so none leaves the table as past.
    for (int i = 0; i < count; ++i)
      events.push_back(EventOn(19900201 + i % 28, "Event").Unpadded());
    vrn.pc.WriteFile("VRN.DAT", EventFile(events));
    ASSERT_EQ(vrn.pc.Run([&] { ASSERT_TRUE(LoadEventTable(vrn.state)); }), 0);
    EXPECT_EQ(vrn.state.Events->Count, count);
  }
}

TEST(EventFile, IncompatibleFileHaltsWithoutWritingAnything) {
  // Slot 1 is yesterday's event: were it rolled forward before the bad record was found, it
  // would already be in the archive.
  const EventRecord yesterday = EventOn(19900107, "Yesterday").Unpadded();
  // A notice value of 59 makes the record invalid, while its date is in order.
  const EventRecord bad = EventOn(19900120, "Bad").Notice(59).Unpadded();
  struct Case {
    const char* name;
    std::string image;
  };
  std::string count_726 = EventFile({yesterday});
  Put16(count_726, 0, 726);
  std::string count_minus_1 = EventFile({yesterday});
  // Read as a signed 16-bit number, 0xFFFF is -1; a check against the upper limit alone would let
  // it through.
  Put16(count_minus_1, 0, 0xFFFF);
  // The size must match exactly, and a bad count or one bad record condemns the file even when the
  // other records are valid.
  const std::vector<Case> cases = {
      {"empty", ""},
      {"one byte short", EventFile({yesterday}).substr(0, EventTable::kSize - 1)},
      // A rewrite of the table would cut off what lies behind it.
      {"one byte long", EventFile({yesterday}) + "x"},
      {"twice as long", EventFile({yesterday}) + EventFile({yesterday})},
      {"count 726", count_726},
      {"count -1", count_minus_1},
      {"invalid record", EventFile({yesterday, bad, EventOn(19900121, "Fine").Unpadded()})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Vrn vrn;
    vrn.pc.WriteFile("VRN.DAT", c.image);
    vrn.pc.Type("<Wait:100><Enter>");
    // The halt ends the run from within the load, so control must not come back to the lambda. Run
    // still reports exit code 0.
    EXPECT_EQ(vrn.pc.Run([&] {
      LoadEventTable(vrn.state);
      ADD_FAILURE() << "the load went on";
    }),
              0);
    EXPECT_TRUE(vrn.Seen("VRN.DAT is incompatible.  Program halting!"));
    EXPECT_FALSE(vrn.Seen("You missed"));
    EXPECT_EQ(vrn.pc.Screen().find("You missed"), std::string::npos);
    EXPECT_FALSE(vrn.state.EventTableLoaded);
    // The flag stayed false, so even a save attempted after the halt cannot replace the rejected
    // file with an empty table.
    EXPECT_FALSE(SaveEventTable(vrn.state));
    EXPECT_EQ(vrn.pc.ReadFile("VRN.DAT"), c.image);
    EXPECT_FALSE(vrn.pc.Exists("VRN_OLD.DAT"));
  }
}

// A missing file is no reason to halt: the load returns false, and the save that follows must not
// create a file from a table that was never read.
TEST(EventFile, MissingFileIsNotLoadedAndNeverWritten) {
  Vrn vrn;
  ASSERT_EQ(vrn.pc.Run([&] {
    EXPECT_FALSE(LoadEventTable(vrn.state));
    EXPECT_FALSE(SaveEventTable(vrn.state));
  }),
            0);
  EXPECT_FALSE(vrn.pc.Exists("VRN.DAT"));
}

TEST(EventFile, FileThatCannotBeOpenedShowsTheDosErrorAndIsNotLoaded) {
  Vrn vrn;
  // A directory under the file's name exists but cannot be opened as a file, which sets this case
  // apart from the missing file above.
  std::filesystem::create_directories(vrn.pc.Host("VRN.DAT"));  // opening it is refused
  vrn.pc.Type("<Wait:100><Enter>");
  ASSERT_EQ(vrn.pc.Run([&] { EXPECT_FALSE(LoadEventTable(vrn.state)); }), 0);
  EXPECT_TRUE(vrn.Seen("Drive fault!"));
  EXPECT_FALSE(vrn.state.EventTableLoaded);
  // An empty script proves that the error message waited for the Enter and consumed it.
  EXPECT_TRUE(vrn.pc.io().ScriptEmpty());
}

// Both conditions must hold for a write: the table was loaded, and the view is not the archive.
TEST(EventFile, SaveWritesNothingBeforeTheLoadOrDuringTheArchiveView) {
  struct Case {
    bool loaded;
    bool archive_view;
    bool written;
  };
  for (const Case c :
       {Case{false, false, false}, Case{true, true, false}, Case{true, false, true}}) {
    SCOPED_TRACE(testing::Message() << c.loaded << c.archive_view);
    Vrn vrn;
    const std::string old_file = EventFile({EventOn(19900110, "On disk").Unpadded()});
    vrn.pc.WriteFile("VRN.DAT", old_file);
    // The flags are set by hand without a load, so each combination is tested apart from what
    // loading does.
    vrn.state.EventTableLoaded = c.loaded;
    vrn.state.View = c.archive_view ? SectionView::kArchive : SectionView::kCalendar;
    // Raises Count from 0 to 1 and fills slot 1, so the table differs from the disk and a write
    // would show.
    vrn.state.Events->Slot(++vrn.state.Events->Count) = EventOn(19900111, "In memory").Unpadded();
    bool written = false;
    ASSERT_EQ(vrn.pc.Run([&] { written = SaveEventTable(vrn.state); }), 0);
    EXPECT_EQ(written, c.written);
    EXPECT_EQ(vrn.pc.ReadFile("VRN.DAT") == old_file, !c.written);
  }
}

TEST(EventFile, ReadOnlyFileIsRefusedAtSaveAndLeftAsItIs) {
  // The unchanged case matters because a save with nothing to write normally succeeds; a read-only
  // file is refused before that shortcut can apply.
  for (const bool changed : {true, false}) {
    SCOPED_TRACE(changed);
    Vrn vrn;
    const std::string image = EventFile({EventOn(19900110, "Dentist").Unpadded()});
    vrn.pc.WriteFile("VRN.DAT", image);
    ASSERT_EQ(vrn.pc.dos().SetAttr("VRN.DAT", platform::attr::kReadOnly), 0);
    vrn.pc.Type("<Wait:100><Enter>");
    ASSERT_EQ(vrn.pc.Run([&] {
      ASSERT_TRUE(LoadEventTable(vrn.state));
      if (changed) vrn.state.Events->Count = 0;
      EXPECT_FALSE(SaveEventTable(vrn.state));
    }),
              0);
    EXPECT_TRUE(vrn.Seen("Disk is write protected!"));
    EXPECT_EQ(vrn.pc.ReadFile("VRN.DAT"), image);
    std::uint8_t attributes = 0;
    ASSERT_EQ(vrn.pc.dos().GetAttr("VRN.DAT", &attributes), 0);
    // The save must not clear the attribute to get its way.
    EXPECT_NE(attributes & platform::attr::kReadOnly, 0);
  }
}

// A save that took effect with something to tell: the user is told, the save counts as done and
// the run goes on. The new file is in place but the directory could not be flushed; or VRN.DAT
// had other names (hard links), which keep the old calendar beside the new file.
TEST(EventFile, ASaveWithSomethingToTellSaysItButCountsAsDone) {
  struct Case {
    const char* message;
    bool hard_link;
  };
  for (const Case& c :
       {Case{"Saved, but the disk did not confirm it.", false},
        Case{"Saved, but other hard links to the file keep its old contents.", true}}) {
    SCOPED_TRACE(c.message);
    Vrn vrn;
    const std::string old_file = EventFile({EventOn(19900110, "Dentist").Unpadded()});
    vrn.pc.WriteFile("VRN.DAT", old_file);
    const std::filesystem::path other_name = vrn.pc.Drive('D') / "VRN.DAT";
    // The second name refers to the same host file until the save, which puts a new file under the
    // first name and leaves this one with the old data.
    if (c.hard_link) std::filesystem::create_hard_link(vrn.pc.Host("VRN.DAT"), other_name);
    // Stays in scope until the end of the loop body, so the fault is in force during Run. The hard
    // link case gets no rules, because the link alone produces its message.
    testkit::Faults faults(
        vrn.pc.dos(),
        c.hard_link ? std::vector<testkit::FaultRule>{}
                    : std::vector<testkit::FaultRule>{{platform::DosCall::kDirSync, "VRN.DAT", 0}});
    vrn.pc.Type("<Wait:100><Enter>");
    ASSERT_EQ(vrn.pc.Run([&] {
      ASSERT_TRUE(LoadEventTable(vrn.state));
      // Makes the table differ from the file; otherwise the save would skip the write and have
      // nothing to report.
      vrn.state.Events->Count = 0;
      EXPECT_TRUE(SaveEventTable(vrn.state));
    }),
              0);
    EXPECT_TRUE(vrn.Seen(c.message));
    EXPECT_EQ(vrn.pc.ReadFile("VRN.DAT").substr(0, 2), std::string(2, '\0'));  // Count 0
    if (c.hard_link) {
      EXPECT_EQ(testkit::ReadHost(other_name), old_file);
    }
  }
}

// A table that is byte for byte what the file holds is not written again (no flush to disk at
// the end of an ordinary run); any difference, also in the bytes nobody reads, is.
TEST(EventFile, SaveRewritesOnlyWhatDiffers) {
  struct Case {
    const char* name;
    std::function<void(ProgramState&)> change;
    bool rewritten;
  };
  // The repetition display lives in the program state, outside the table, and must still count as
  // a difference. Slot 9 lies above the Count of 1, so comparing the used slots would miss it.
  const std::vector<Case> cases = {
      {"nothing", [](ProgramState&) {}, false},
      {"a notice mark", [](ProgramState& s) { s.Events->Slot(1).NotifyDays = 30; }, true},
      {"the repetition display", [](ProgramState& s) { s.RepeatDisplay = true; }, true},
      {"a byte above Count", [](ProgramState& s) { s.Events->Slot(9).Time = 1; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Vrn vrn;
    vrn.pc.WriteFile("VRN.DAT", EventFile({EventOn(19900110, "Dentist").Unpadded()}));
    const auto inode = [&] { return Inode(vrn.pc, "VRN.DAT"); };
    const auto before = inode();
    ASSERT_EQ(vrn.pc.Run([&] {
      ASSERT_TRUE(LoadEventTable(vrn.state));
      c.change(vrn.state);
      EXPECT_TRUE(SaveEventTable(vrn.state));
    }),
              0);
    EXPECT_EQ(inode() != before, c.rewritten);
    // Holds for the skipped save too: written or not, the file must equal the table as it encodes
    // now.
    EXPECT_EQ(vrn.pc.ReadFile("VRN.DAT"), Bytes(vrn.state.Events->Encode()));
  }
}

// The save compares the table with what the run last read from VRN.DAT or wrote to it: after a
// save or a restore, that is the new content, never the start-up's.
TEST(EventFile, LaterSavesCompareWithWhatTheRunLastReadOrWrote) {
  struct Case {
    const char* name;
    std::function<void(ProgramState&)> between;  // after the load and a first save
    bool rewritten;                              // by the second save
  };
  // The file starts with notice 0 and the first save stores 30, so setting 0 again matches the
  // start-up content but not the disk.
  const auto mark = [](ProgramState& s, int days) { s.Events->Slot(1).NotifyDays = days; };
  const std::vector<Case> cases = {
      {"nothing changed since the first save", [](ProgramState&) {}, false},
      {"changed back to the file as loaded", [&](ProgramState& s) { mark(s, 0); }, true},
      {"the file restored as it is", [](ProgramState& s) { RestoreEventTable(s); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Vrn vrn;
    vrn.pc.WriteFile("VRN.DAT", EventFile({EventOn(19900110, "Dentist").Unpadded()}));
    const auto inode = [&] { return Inode(vrn.pc, "VRN.DAT"); };
    ino_t before = 0;
    ASSERT_EQ(vrn.pc.Run([&] {
      ASSERT_TRUE(LoadEventTable(vrn.state));
      mark(vrn.state, 30);
      EXPECT_TRUE(SaveEventTable(vrn.state));
      // Taken after the first save, so that just the second one is measured.
      before = inode();
      c.between(vrn.state);
      EXPECT_TRUE(SaveEventTable(vrn.state));
    }),
              0);
    EXPECT_EQ(inode() != before, c.rewritten);
    EXPECT_EQ(vrn.pc.ReadFile("VRN.DAT"), Bytes(vrn.state.Events->Encode()));
  }
}

TEST(EventFile, RestoreReadsTheFileAsItIs) {
  Vrn vrn;
  vrn.pc.WriteFile("VRN.DAT", EventFile({EventOn(19900110, "Live").Unpadded()}));
  // What lies on disk when the table comes back: neither rolled forward nor checked nor sorted.
  const std::vector<EventRecord> on_disk = {
      EventOn(19900120, "Later").Unpadded(),
      EventOn(19900101, "Past").Repeats('W').Notice(3).Unpadded(),
      EventOn(19900115, "Bad notice").Notice(77).Unpadded()};
  ASSERT_EQ(vrn.pc.Run([&] {
    ASSERT_TRUE(LoadEventTable(vrn.state));
    vrn.pc.WriteFile("VRN.DAT", EventFile(on_disk));
    // Empties the table first, so the events found afterwards can only have come from the disk.
    vrn.state.Events->Count = 0;
    RestoreEventTable(vrn.state);
  }),
            0);
  EventTable expected;
  for (const EventRecord& e : on_disk) expected.Slot(++expected.Count) = e;
  EXPECT_EQ(*vrn.state.Events, expected);
  // The event of 1 January is past, and a normal load would have dealt with it; the restore leaves
  // the archive alone.
  EXPECT_FALSE(vrn.pc.Exists("VRN_OLD.DAT"));
}

TEST(EventFile, RestoreThatCannotReadHalts) {
  std::string count_800 = EventFile({});
  Put16(count_800, 0, 800);
  // A file cut to 100 bytes, a count above 725 and one surplus byte are all refused, as at the
  // load, but with the restore's own message.
  for (const std::string& image : {EventFile({}).substr(0, 100), count_800, EventFile({}) + "x"}) {
    Vrn vrn;
    vrn.pc.WriteFile("VRN.DAT", image);
    vrn.pc.Type("<Wait:100><Enter>");
    EXPECT_EQ(vrn.pc.Run([&] {
      RestoreEventTable(vrn.state);
      ADD_FAILURE() << "the restore went on";
    }),
              0);
    EXPECT_TRUE(vrn.Seen("Unable to restore data!  Program halting."));
    // The rejected count of 800 must not reach the table, where it would point beyond the last
    // slot.
    EXPECT_EQ(vrn.state.Events->Count, 0);
  }
}

}  // namespace
}  // namespace vrn::eventfile_test
