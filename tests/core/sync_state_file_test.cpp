/*
 * Checks that a sync state survives a write and a read, that its encoding has fixed byte offsets,
 * and that a damaged file is refused. Held, LeftAlone and State build one sample state, which the
 * tests encode, write to an emulated PC or corrupt. The damage cases change the encoded bytes
 * before the file is written, so they depend on the offsets that the layout test pins down.
 */
#include "core/sync_state_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "testkit/event_builder.h"
#include "testkit/test_pc.h"
#include "testkit/vrn_data.h"

namespace vrn {
namespace {

using testkit::EventOn;
using testkit::Str;

// The read function takes no path, so this must name the file it opens; otherwise the damaged
// bytes would not be what it reads.
constexpr std::string_view kFile = "C:\\VRN\\VRN_SYN.DAT";

SyncEntry Held(std::string_view uid, std::string_view name) {
  SyncEntry entry;
  entry.Uid.Assign(uid);
  entry.FileName.Assign(name);
  entry.Image = EventOn(19900110, "Dentist").Repeats('W').At(930).Notice(3);
  // The numbers below have a different value in each byte, so a swapped byte order or a mixed-up
  // field shows in the layout test.
  entry.Kind = SyncEntryKind::kHeld;
  entry.Size = 0x0102;
  entry.ModifiedNs = 0x0102030405060708;
  entry.Inode = 0x1112131415161718;
  entry.Hash = 0x2122232425262728;
  return entry;
}

// Leaves the UID empty, which is accepted for this kind but refused for a held entry.
SyncEntry LeftAlone(std::string_view name) {
  SyncEntry entry;
  entry.FileName.Assign(name);
  entry.Kind = SyncEntryKind::kLeftAlone;
  return entry;
}

SyncState State() {
  return {0xA1A2A3A4A5A6A7A8,
          0xB1B2B3B4B5B6B7B8,
          0xC1C2C3C4C5C6C7C8,
          {Held("a@x", "a.ics"), LeftAlone("todo.ics")}};
}

TEST(SyncStateFile, Layout) {
  const std::string bytes = Str(EncodeSyncStateFile(State()));
  // 48 bytes of header and 608 for each of the two entries make 1264.
  ASSERT_EQ(bytes.size(), 48u + 2 * 608u);
  // The explicit length is needed because the expected text holds zero bytes, at the first of
  // which a plain literal would end.
  EXPECT_EQ(bytes.substr(0, 48), std::string("VRN_SYN\x1A\x01\0\0\0\x02\0\0\0"
                                             "\xA8\xA7\xA6\xA5\xA4\xA3\xA2\xA1"
                                             "\xB8\xB7\xB6\xB5\xB4\xB3\xB2\xB1"
                                             "\xC8\xC7\xC6\xC5\xC4\xC3\xC2\xC1"
                                             "\0\0\0\0\0\0\0\0",
                                             48));
  const std::string entry = bytes.substr(48, 608);
  // The literal is split because "\x03a" would be read as a single hex escape.
  EXPECT_EQ(entry.substr(0, 4),
            "\x03"
            "a@x");
  EXPECT_EQ(entry.substr(256, 6),
            "\x05"
            "a.ics");
  EXPECT_EQ(entry.substr(512, 63), Str(State().Entries[0].Image.Encode()));
  EXPECT_EQ(entry.substr(575, 1), "\x01");
  EXPECT_EQ(entry.substr(576, 8), std::string("\x02\x01\0\0\0\0\0\0", 8));
  EXPECT_EQ(entry.substr(584, 8), "\x08\x07\x06\x05\x04\x03\x02\x01");
  EXPECT_EQ(entry.substr(592, 8), "\x18\x17\x16\x15\x14\x13\x12\x11");
  EXPECT_EQ(entry.substr(600, 8), "\x28\x27\x26\x25\x24\x23\x22\x21");
  EXPECT_EQ(bytes.substr(48 + 608 + 575, 1), "\x02");
}

TEST(SyncStateFile, WrittenAndReadBack) {
  testkit::TestPc pc;
  ASSERT_TRUE(WriteSyncStateFile(pc.dos(), State()).Ok());
  SyncState read;
  ASSERT_TRUE(ReadSyncStateFile(pc.dos(), read).Ok());
  EXPECT_EQ(read, State());
  testkit::TestPc fresh;
  // A missing file must leave the caller's state as it was, which the next check confirms.
  EXPECT_EQ(ReadSyncStateFile(fresh.dos(), read).Status, StoreStatus::kMissing);
  EXPECT_EQ(read, State());
}

TEST(SyncStateFile, DamagedFilesAreRefused) {
  struct Case {
    const char* name;
    std::function<void(std::string&)> damage;
  };
  constexpr std::size_t kFirst = 48;
  constexpr std::size_t kSecond = 48 + 608;
  const auto at = [](std::size_t offset, char value) {
    // Captures by value, since the returned function outlives this call's parameters.
    return [=](std::string& bytes) { bytes[offset] = value; };
  };
  const Case cases[] = {
      {"Tag", at(0, 'X')},
      {"Version", at(8, 2)},
      {"NegativeCount", at(15, '\x80')},
      {"CountAboveTheEntries", at(12, 3)},
      {"OneByteMore", [](std::string& b) { b += '\0'; }},
      {"HeaderOnlyPart", [](std::string& b) { b.resize(20); }},
      {"UnknownKind", at(kFirst + 575, 3)},
      {"NoFileName", at(kFirst + 256, 0)},
      {"SlashInFileName", at(kFirst + 257, '/')},
      {"DotDot", [](std::string& b) { b.replace(kFirst + 256, 3, "\x02.."); }},
      {"ControlCharacterInUid", at(kFirst + 1, '\n')},
      {"HeldWithoutUid", at(kFirst, 0)},
      {"ImageNoticeMarked", at(kFirst + 512 + 60, 33)},
      {"ImageDescriptionEmpty", at(kFirst + 512, 0)},
      {"SameFileTwice",
       [](std::string& b) {
         b.replace(kSecond + 256, 9,
                   std::string("\x05"
                               "a.ics",
                               6) +
                       "ics");
       }},
  };
  for (const Case& c : cases) {
    testkit::TestPc pc;
    std::string bytes = Str(EncodeSyncStateFile(State()));
    c.damage(bytes);
    pc.WriteFile(kFile, bytes);
    // One entry against the file's two, so a partly decoded result would show in the size check.
    SyncState read = {1, 2, 3, {LeftAlone("kept.ics")}};
    EXPECT_EQ(ReadSyncStateFile(pc.dos(), read).Status, StoreStatus::kIncompatible) << c.name;
    EXPECT_EQ(read.Entries.size(), 1u) << c.name;
  }
  // Two held files of one UID: the second's entry names the first's UID.
  testkit::TestPc pc;
  SyncState twice = State();
  // The file names differ, so the repeated UID alone must cause the refusal.
  twice.Entries[1] = Held("a@x", "b.ics");
  pc.WriteFile(kFile, Str(EncodeSyncStateFile(twice)));
  SyncState read;
  EXPECT_EQ(ReadSyncStateFile(pc.dos(), read).Status, StoreStatus::kIncompatible);
}

}  // namespace
}  // namespace vrn
