// Quick Add on a disk that refuses the new event: the failure is said before anything says the
// event was added, on standard error too, and VRN.DAT stays as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "quickadd_fixture.h"
#include "testkit/faults.h"

namespace vrn::quickadd_test {
namespace {

TEST(QuickAddSave, AFailedSaveComesBeforeAnySuccessLine) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string keys;
    bool read_only;  // else the disk is full
    int code;
    std::string error;  // the line for standard error
  };
  const std::string disk_full = "Runtime error 101: Disk write error.";
  const std::vector<Case> cases = {
      {"direct, disk full", {"12-25-1990", "HOL", "7", "Party"}, "", false, 101, disk_full},
      {"menu, disk full",
       {"12-25-1990", "hol"},
       "a<Wait:100>7<Enter>Party<Enter>",
       false,
       101,
       disk_full},
      {"direct, VRN.DAT read-only",
       {"12-25-1990", "HOL", "7", "Party"},
       "<Wait:100><Enter>",
       true,
       1,
       "Disk is write protected!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pc p;
    WriteDataFiles(p.pc, "C:\\VRN\\");
    const std::string before = p.pc.ReadFile("C:\\VRN\\VRN.DAT");
    if (c.read_only) {
      ASSERT_EQ(p.pc.dos().SetAttr("C:\\VRN\\VRN.DAT", platform::attr::kReadOnly), 0);
    }
    std::vector<testkit::FaultRule> full;
    if (!c.read_only) full.push_back({platform::DosCall::kWrite, "VRN.DAT", 0});
    testkit::Faults faults(p.pc.dos(), full);
    EXPECT_EQ(p.Vrn(c.args, c.keys), c.code);
    EXPECT_FALSE(p.Seen("Event added.")) << p.pc.Screen();
    const std::vector<std::string>& errors = p.pc.io().error_lines();
    EXPECT_NE(std::find(errors.begin(), errors.end(), c.error), errors.end());
    EXPECT_EQ(p.pc.ReadFile("C:\\VRN\\VRN.DAT"), before);
  }
}

}  // namespace
}  // namespace vrn::quickadd_test
