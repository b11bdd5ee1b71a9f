/*
 * Checks the identity file at three levels: the exact bytes EncodeIdentityFile produces, a write
 * and read back through a test PC, and the refusal of damaged images. The Identity helper supplies
 * valid records that differ only in uid and anchor date. An encoded file is a 16-byte header
 * followed by 327 bytes per record, and the tests build their offsets from those two sizes. A
 * failed read must report its status and leave the caller's vector as it was.
 */
#include "core/identity_file.h"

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

constexpr std::string_view kFile = "C:\\VRN\\VRN_UID.DAT";

IdentityRecord Identity(std::string_view uid, PackedDate date = 19900110) {
  IdentityRecord record;
  record.Uid.Assign(uid);
  record.Anchor = EventOn(date, "Dentist").Repeats('W').At(930).Notice(3);
  // Eight different nonzero bytes, so the layout test can tell a reversed or shifted stamp from
  // the right one.
  record.Stamp = 0x0102030405060708;
  return record;
}

TEST(IdentityFile, Layout) {
  const IdentityRecord records[] = {Identity("abc@x")};
  const std::string bytes = Str(EncodeIdentityFile(records));
  ASSERT_EQ(bytes.size(), 16u + 327u);
  EXPECT_EQ(bytes.substr(0, 16), std::string("VRN_UID\x1A\x01\x00\x01\x00\x00\x00\x00\x00", 16));
  // The literal is split after \x05 because a hex escape takes in every hex digit that follows it,
  // and the a, b and c of the uid are hex digits.
  EXPECT_EQ(bytes.substr(16, 6), std::string("\x05"
                                             "abc@x"));
  EXPECT_EQ(bytes.substr(16 + 6, 250), std::string(250, '\0'));
  EXPECT_EQ(bytes.substr(16 + 256, 63), Str(records[0].Anchor.Encode()));
  EXPECT_EQ(bytes.substr(16 + 319, 8), "\x08\x07\x06\x05\x04\x03\x02\x01");
  const std::vector<std::uint8_t> image = EncodeIdentityFile(records);
  EXPECT_EQ(IdentityRecord::Decode(std::span(image).subspan(16, 327)), records[0]);
  EXPECT_EQ(Str(EncodeIdentityFile({})), std::string("VRN_UID\x1A\x01\0\0\0\0\0\0\0", 16));
}

TEST(IdentityFile, WrittenAndReadBack) {
  testkit::TestPc pc;
  // Covers the extremes: 255 characters are the most one length byte can count, and 19010101 and
  // 20501231 lie just inside the dates that the damaged cases show to be refused.
  std::vector<IdentityRecord> records = {Identity("a"), Identity("b", 19010101),
                                         Identity(std::string(255, 'u'), 20501231)};
  ASSERT_TRUE(WriteIdentityFile(pc.dos(), records).Ok());
  std::vector<IdentityRecord> read;
  ASSERT_TRUE(ReadIdentityFile(pc.dos(), read).Ok());
  EXPECT_EQ(read, records);
  pc.WriteFile(kFile, "");
  EXPECT_EQ(ReadIdentityFile(pc.dos(), read).Status, StoreStatus::kIncompatible);
  testkit::TestPc fresh;
  EXPECT_EQ(ReadIdentityFile(fresh.dos(), read).Status, StoreStatus::kMissing);
  EXPECT_EQ(read, records);  // untouched by the failed reads
}

TEST(IdentityFile, DamagedFilesAreRefused) {
  struct Case {
    const char* name;
    std::function<void(std::string&)> damage;
  };
  const auto at = [](std::size_t offset, char value) {
    return [=](std::string& bytes) { bytes[offset] = value; };
  };
  const auto anchor_date = [](PackedDate date) {
    return [=](std::string& bytes) {
      for (int i = 0; i < 4; ++i) bytes[16 + 327 + 256 + 56 + i] = static_cast<char>(date >> 8 * i);
    };
  };
  // Past the header and length cases, the damage goes into the second record, at 16 + 327 = 343,
  // behind a first one that stays valid. Numbers are little-endian: D6 02 reads as 0x02D6 = 726,
  // one over the limit.
  const Case cases[] = {
      {"Tag", at(0, 'X')},
      {"Version", at(8, 2)},
      {"NegativeCount", at(11, '\x80')},
      {"CountOver725", [](std::string& b) { b[10] = '\xD6', b[11] = '\x02'; }},
      {"CountAboveTheRecords", at(10, 3)},
      {"OneByteMore", [](std::string& b) { b += '\0'; }},
      {"OneByteLess", [](std::string& b) { b.pop_back(); }},
      {"HeaderOnlyPart", [](std::string& b) { b.resize(10); }},
      {"EmptyUid", at(16 + 327, 0)},
      {"ControlCharacterInUid", at(16 + 327 + 1, '\n')},
      {"SameUidTwice", at(16 + 327 + 1, 'a')},
      {"AnchorDescriptionEmpty", at(16 + 327 + 256, 0)},
      {"AnchorNoticeMarked", at(16 + 327 + 256 + 60, 33)},
      {"AnchorBefore1901", anchor_date(19001231)},
      {"AnchorAfter2050", anchor_date(20510101)},
      {"AnchorNoRealDate", anchor_date(19900230)},
  };
  for (const Case& c : cases) {
    testkit::TestPc pc;
    const IdentityRecord records[] = {Identity("a"), Identity("b")};
    std::string bytes = Str(EncodeIdentityFile(records));
    c.damage(bytes);
    pc.WriteFile(kFile, bytes);
    std::vector<IdentityRecord> read = {Identity("kept")};
    EXPECT_EQ(ReadIdentityFile(pc.dos(), read).Status, StoreStatus::kIncompatible) << c.name;
    EXPECT_EQ(read, std::vector<IdentityRecord>{Identity("kept")}) << c.name;
  }
}

}  // namespace
}  // namespace vrn
