#include "platform/dos_path.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/doserror.h"

namespace vrn::platform {
namespace {

// The run is on C:, in C:\VRN\SUB; D:'s current directory is D:\WORK, every other drive's its
// root. Nothing here is on a disk: a path is taken apart from its text alone.
TEST(ParseDosPathTest, TakesAPathApartIntoItsDriveNamesAndDevice) {
  DriveDirectories current{};
  current['C' - 'A'] = {"VRN", "SUB"};
  current['D' - 'A'] = {"WORK"};
  using Names = std::vector<std::string>;
  struct Case {
    const char* path;
    char drive;
    bool has_drive;
    Names parts;
    DosDevice device = DosDevice::kNone;
  };
  const std::vector<Case> cases = {
      {"C:\\VRN\\VRN.DAT", 'C', true, {"VRN", "VRN.DAT"}},
      {"c:/vrn/Vrn.Dat", 'C', true, {"vrn", "Vrn.Dat"}},  // names keep their case
      {"VRN.DAT", 'C', false, {"VRN", "SUB", "VRN.DAT"}},
      {"", 'C', false, {"VRN", "SUB"}},
      {"\\", 'C', false, {}},
      {"\\DATA\\X", 'C', false, {"DATA", "X"}},
      {"..\\X", 'C', false, {"VRN", "X"}},
      {"..\\..\\..\\..\\X", 'C', false, {"X"}},  // never above the root
      {"C:\\..\\VRN\\.\\VRN.DAT", 'C', true, {"VRN", "VRN.DAT"}},
      {"C:\\\\VRN\\\\", 'C', true, {"VRN"}},
      {"C:\\VRN \\VRN.DAT.", 'C', true, {"VRN", "VRN.DAT"}},
      {"C:\\VRN\\NEW. ", 'C', true, {"VRN", "NEW"}},
      {"C:", 'C', true, {"VRN", "SUB"}},
      {"C:X", 'C', true, {"VRN", "SUB", "X"}},
      {"D:X", 'D', true, {"WORK", "X"}},  // from D:'s own current directory
      {"d:", 'D', true, {"WORK"}},
      {"D:\\", 'D', true, {}},
      {"Z:..\\..", 'Z', true, {}},
      {"B:\\X", 'B', true, {"X"}},  // whether a drive is ready is no matter of its text
      {"PRN", 'C', false, {"VRN", "SUB", "PRN"}, DosDevice::kPrinter},
      {"A:\\ANY\\lpt1.txt", 'A', true, {"ANY", "lpt1.txt"}, DosDevice::kPrinter},
      {"nul", 'C', false, {"VRN", "SUB", "nul"}, DosDevice::kNull},
      {"C:\\NUL.DAT", 'C', true, {"NUL.DAT"}, DosDevice::kNull},
      {"C:\\PRNX", 'C', true, {"PRNX"}},
      {"C:\\NUL\\X", 'C', true, {"NUL", "X"}},  // only the last name can be a device
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const ParsedDosPath parsed = ParseDosPath(c.path, 'C' - 'A', current);
    ASSERT_EQ(parsed.error, doserr::kOk);
    EXPECT_EQ(parsed.path.drive, c.drive - 'A');
    EXPECT_EQ(parsed.path.has_drive, c.has_drive);
    EXPECT_EQ(parsed.path.parts, c.parts);
    EXPECT_EQ(parsed.path.device, c.device);
  }
}

TEST(ParseDosPathTest, RefusesWhatIsNoDriveOrNoName) {
  const DriveDirectories current{};
  for (const char* path : {"1:\\X", "?:X", "C:\\A*B", "C:\\WHAT?", "C:\\A<B", "C:\\A>B", "C:\\A|B",
                           "C:\\\"Q\"", "AB:C",
                           "C:\\A\x01"
                           "B",
                           "C:\\OK\\BAD*\\X"}) {
    EXPECT_EQ(ParseDosPath(path, 2, current).error, doserr::kPathNotFound) << path;
  }
}

}  // namespace
}  // namespace vrn::platform
