// vrn-ics run on the test PC: its command line, its output, and the files of the data directory
// and of a directory of the user's beside it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/identity_file.h"
#include "exchange/ics_command.h"
#include "exchange_fixture.h"
#include "testkit/host.h"
#include "testkit/test_pc.h"
#include "testkit/vrn_data.h"

namespace vrn::exchange_test {

constexpr std::string_view kDat = "C:\\VRN\\VRN.DAT";
constexpr std::string_view kUids = "C:\\VRN\\VRN_UID.DAT";
constexpr std::string_view kArchive = "C:\\VRN\\VRN_OLD.DAT";

// Each test gets its own PC and user directory. Tests write files, call Run, then compare its exit
// code, out_ and err_ and read the files back from disk.
class CommandFixture : public ::testing::Test {
 protected:
  CommandFixture() { testkit::WriteSideFiles(pc_, "C:\\VRN\\"); }

  // Both outputs are emptied first, so after a second Run they hold only that run's text. input_
  // is left alone and is offered again to each later run.
  int Run(std::vector<std::string> args) {
    out_.clear();
    err_.clear();
    const CommandIo io{[this] { return std::optional<std::string>(input_); },
                       [this](std::string_view text) {
                         // Output is appended because the command may deliver it in several
                         // pieces; returning true reports every write as done.
                         out_ += text;
                         return true;
                       },
                       [this](std::string_view text) { err_ += text; }};
    return RunIcsCommand(pc_.dos(), args, io);
  }

  void WriteEvents(const std::vector<EventRecord>& events) {
    pc_.WriteFile(kDat, testkit::EventFile(events));
  }
  // Decodes the records straight from the bytes of VRN.DAT, in file order, so a test sees what was
  // really saved.
  std::vector<EventRecord> Events() const {
    std::vector<EventRecord> events;
    for (const std::string& record : testkit::EventFileRecords(pc_.ReadFile(kDat))) {
      const auto* p = reinterpret_cast<const std::uint8_t*>(record.data());
      events.push_back(EventRecord::Decode(std::span(p, record.size())));
    }
    return events;
  }
  // Keeps the order of the identity file, which lets tests pick a UID by index.
  std::vector<std::string> Uids() {
    std::vector<IdentityRecord> records;
    ReadIdentityFile(pc_.dos(), records);
    std::vector<std::string> uids;
    for (const IdentityRecord& r : records) uids.push_back(r.Uid.Text());
    return uids;
  }
  // A file in a directory of the user's (not a drive of the PC).
  std::string UserFile(std::string_view name) const { return (user_.path() / name).string(); }
  void WriteUserFile(std::string_view name, std::string_view text) const {
    testkit::WriteHost(user_.path() / name, text);
  }
  std::string ReadUserFile(std::string_view name) const {
    return testkit::ReadHost(user_.path() / name);
  }

  // Members are built in declaration order, so the zone is set before the PC exists.
  TimeZoneScope zone_{"Europe/Berlin"};
  // The clock starts on 8 January 1990 at 9:30, so an import dated 19900101 is past while 19900120
  // is still to come.
  testkit::TestPc pc_{testkit::PcOptions{{1990, 1, 8, 9, 30, 0, 0}}};
  testkit::TempDir user_{"vrn-ics-user"};
  std::string input_, out_, err_;
};

}  // namespace vrn::exchange_test
