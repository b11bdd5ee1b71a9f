#include "install/install.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/doserror.h"
#include "testkit/faults.h"
#include "testkit/test_pc.h"

namespace vrn {
namespace {

namespace fs = std::filesystem;
using testkit::PcOptions;
using testkit::TestPc;

// Window (column, row) of the set-up window on the screen.
constexpr int kLeft = 5, kTop = 4;

PcOptions AtTheRootOfC() {
  PcOptions options;
  options.start_dir = "";  // the current directory is C:\ and C:\VRN does not exist yet
  return options;
}

// The distribution on drive A: as the build makes it.
const std::vector<std::pair<std::string, std::string>> kDistribution = {
    {"VRN.EXE", "program"},   {"VRN_HLP.MSG", "help pages"}, {"VRNDAT--.EXE", "fixed dates"},
    {"VRNDAT90.EXE", "1990"}, {"README.TXT", "read me\r\n"}, {"VRN.DOC", "manual\r\n"},
};

class Install : public testing::Test {
 protected:
  explicit Install(PcOptions options = AtTheRootOfC()) : pc_(options) {
    for (const auto& [name, bytes] : kDistribution) pc_.WriteFile("A:\\" + name, bytes);
  }

  int RunSetUp(std::string_view keys) {
    pc_.Type(keys);
    int code = -1;
    const int halt = pc_.Run([&] { code = RunInstall(pc_.machine()); });
    return halt != 0 ? halt : code;
  }

  // Text at a position of the set-up window, trailing blanks removed.
  std::string At(int col, int row) const {
    std::string s = pc_.Text(kLeft + col, kTop + row, 70 - col);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  std::string Message() const { return At(2, 12); }

  std::vector<std::string> FilesIn(std::string_view dos_dir) const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(pc_.Host(dos_dir))) {
      names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  TestPc pc_;
};

TEST_F(Install, EnterAtBothPromptsInstallsIntoCVrn) {
  EXPECT_EQ(RunSetUp("<Enter><Enter>Y<Enter>"), 0);

  // The window, its prompts and the answers.
  EXPECT_EQ(pc_.Find(4, " VRN Set Up Menu "), 32);
  EXPECT_EQ(pc_.Attr(10, 9), 0x4F);
  EXPECT_EQ(At(2, 3), "     Source drive/path (Drive w/ Path) = A:");
  EXPECT_EQ(At(2, 4), "Destination drive/path (Drive w/ Path) = C:\\VRN");
  EXPECT_EQ(At(1, 6), " One moment, checking paths...");
  EXPECT_EQ(At(1, 8), " Perform set up? (Y/N) Yes");
  EXPECT_EQ(pc_.Attr(kLeft + 1 + 18, kTop + 8) & 0x0F, 11);  // "Y" in the key colour
  EXPECT_EQ(At(1, 10), " Copying A:\\VRNDAT90.EXE  to  C:\\VRN\\VRNDAT90.EXE");
  EXPECT_EQ(Message(), "Set up completed.");
  EXPECT_EQ(At(1, 14), " Press any key to continue ...");
  EXPECT_EQ(pc_.con().CursorRow(), 23);
  EXPECT_EQ(pc_.con().CursorCol(), 1);

  // The files, and no test file left behind.
  EXPECT_EQ(FilesIn("C:\\VRN"),
            (std::vector<std::string>{"README.TXT", "VRN.DOC", "VRN.EXE", "VRNDAT--.EXE",
                                      "VRNDAT90.EXE", "VRN_HLP.MSG"}));
  for (const auto& [name, bytes] : kDistribution) {
    EXPECT_EQ(pc_.ReadFile("C:\\VRN\\" + name), bytes) << name;
  }
  EXPECT_FALSE(pc_.Exists("A:\\KO.TST"));

  // A missing C:\AUTOEXEC.BAT gets the four lines, and the set-up ends in its directory.
  EXPECT_EQ(pc_.ReadFile("C:\\AUTOEXEC.BAT"), "Cd\\VRN\r\nVrn -r\r\nCd\\\r\nPath=C:\\VRN;\r\n");
  EXPECT_EQ(pc_.dos().CurrentDir(), "C:\\VRN");
}

// Files that exist but cannot be opened: nothing of the user's is replaced, and the set-up
// does not call itself completed.
struct UnreadableCase {
  const char* name;
  // The call that fails: the n-th open of a file. (Kept as plain fields: GCC 12 at -O3 takes a
  // FaultRule, with its string, nested in a table of cases for uninitialised, a false
  // -Wmaybe-uninitialized.)
  const char* file;
  int nth;
  bool user_events;  // C:\\VRN\\VRN.DAT is there before the set-up
  int status;
  std::string message;  // empty: the run-time error report ends the set-up
  std::vector<std::string> not_copied;
};

class UnreadableFile : public Install, public testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableFile, IsNeverReplacedAndIsReported) {
  const UnreadableCase& c = GetParam();
  const std::string autoexec = "@ECHO OFF\r\nPATH=C:\\DOS\r\n";
  pc_.WriteFile("C:\\AUTOEXEC.BAT", autoexec);
  pc_.WriteFile("A:\\VRN.DAT", "fresh events");
  if (c.user_events) pc_.WriteFile("C:\\VRN\\VRN.DAT", "the user's events");
  {
    testkit::Faults faults(pc_.dos(), {{platform::DosCall::kOpen, c.file, c.nth}});
    EXPECT_EQ(RunSetUp("<Enter><Enter>Y<Enter>"), c.status);
    EXPECT_EQ(faults.Injected(), 1);
  }
  if (c.message.empty()) {
    EXPECT_NE(Message(), "Set up completed.");
    EXPECT_EQ(pc_.ReadFile("C:\\AUTOEXEC.BAT"), autoexec);
  } else {
    EXPECT_EQ(Message(), c.message);
  }
  std::vector<std::string> expected = {"README.TXT",   "VRN.DAT",      "VRN.DOC",    "VRN.EXE",
                                       "VRNDAT--.EXE", "VRNDAT90.EXE", "VRN_HLP.MSG"};
  for (const std::string& name : c.not_copied) std::erase(expected, name);
  EXPECT_EQ(FilesIn("C:\\VRN"), expected);
  if (c.user_events) {
    EXPECT_EQ(pc_.ReadFile("C:\\VRN\\VRN.DAT"), "the user's events");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Install, UnreadableFile,
    testing::Values(UnreadableCase{"Autoexec", "AUTOEXEC.BAT", 1, false, 162, "", {}},
                    UnreadableCase{"ProgramFile",
                                   "VRN.EXE",
                                   1,
                                   false,
                                   1,
                                   "Set up incomplete: VRN.EXE was not copied.",
                                   {"VRN.EXE"}},
                    // The source's VRN.DAT is opened first, then the one at the destination.
                    UnreadableCase{"UsersEvents", "VRN.DAT", 2, true, 0, "Set up completed.", {}}),
    [](const testing::TestParamInfo<UnreadableCase>& test) {
      return std::string(test.param.name);
    });

TEST_F(Install, LargeFileIsCopiedWhole) {
  std::string big;
  for (int i = 0; i < 50000; ++i) big.push_back(static_cast<char>(i * 7));
  pc_.WriteFile("A:\\VRN.EXE", big);
  ASSERT_EQ(RunSetUp("<Enter><Enter>Y<Enter>"), 0);
  EXPECT_EQ(pc_.ReadFile("C:\\VRN\\VRN.EXE"), big);
}

TEST_F(Install, DestinationOnDriveDLeavesAutoexecAlone) {
  pc_.WriteFile("C:\\AUTOEXEC.BAT", "@ECHO OFF\r\nPATH=C:\\DOS\r\n");
  EXPECT_EQ(RunSetUp("<Enter>d:\\tools<Enter>Y<Enter>"), 0);
  EXPECT_EQ(At(2, 4), "Destination drive/path (Drive w/ Path) = d:\\tools");
  EXPECT_EQ(Message(), "Set up completed.");
  EXPECT_EQ(pc_.ReadFile("D:\\TOOLS\\VRN.EXE"), "program");
  EXPECT_EQ(pc_.ReadFile("C:\\AUTOEXEC.BAT"), "@ECHO OFF\r\nPATH=C:\\DOS\r\n");
  EXPECT_EQ(pc_.dos().CurrentDir(), "D:\\TOOLS");
}

TEST_F(Install, ExistingAutoexecIsEditedOnceAndKeepsItsAttributes) {
  pc_.WriteFile("C:\\AUTOEXEC.BAT", "@ECHO OFF\r\nPROMPT $P$G\r\nPATH=C:\\DOS\r\n");
  ASSERT_EQ(pc_.dos().SetAttr("C:\\AUTOEXEC.BAT", platform::attr::kReadOnly), 0);
  ASSERT_EQ(RunSetUp("<Enter><Enter>Y<Enter>"), 0);
  const std::string once =
      "Cd\\VRN\r\nVrn -r\r\nCd\\\r\n@ECHO OFF\r\nPROMPT $P$G\r\nPATH=C:\\DOS;C:\\VRN;\r\n";
  EXPECT_EQ(pc_.ReadFile("C:\\AUTOEXEC.BAT"), once);
  std::uint8_t attributes = 0;
  ASSERT_EQ(pc_.dos().GetAttr("C:\\AUTOEXEC.BAT", &attributes), 0);
  EXPECT_NE(attributes & platform::attr::kReadOnly, 0);

  // A second set-up into the same directory changes nothing more.
  ASSERT_EQ(RunSetUp("<Enter><Enter>Y<Enter>"), 0);
  EXPECT_EQ(Message(), "Set up completed.");
  EXPECT_EQ(pc_.ReadFile("C:\\AUTOEXEC.BAT"), once);
}

TEST_F(Install, ExistingInstallationKeepsTheDataFiles) {
  for (std::string name : {"VRN.DAT", "VRN_COL.DAT", "VRN_CAT.DAT"}) {
    pc_.WriteFile("A:\\" + name, "distributed");
  }
  pc_.WriteFile("C:\\VRN\\VRN.DAT", "my events");
  pc_.WriteFile("C:\\VRN\\VRN_CAT.DAT", "my categories");
  pc_.WriteFile("C:\\VRN\\VRN.EXE", "old program");
  pc_.WriteFile("C:\\VRN\\VRN_HLP.MSG", "old help");
  ASSERT_EQ(RunSetUp("<Enter><Enter>Y<Enter>"), 0);
  EXPECT_EQ(pc_.ReadFile("C:\\VRN\\VRN.DAT"), "my events");
  EXPECT_EQ(pc_.ReadFile("C:\\VRN\\VRN_CAT.DAT"), "my categories");
  // A data file the destination lacks is copied.
  EXPECT_EQ(pc_.ReadFile("C:\\VRN\\VRN_COL.DAT"), "distributed");
  EXPECT_EQ(pc_.ReadFile("C:\\VRN\\VRN.EXE"), "program");
  EXPECT_EQ(pc_.ReadFile("C:\\VRN\\VRN_HLP.MSG"), "help pages");
}

struct Refusal {
  std::string_view what;
  std::string_view keys;
  std::string_view message;
  bool directory_made;  // whether C:\VRN exists afterwards
};

class Refused : public Install, public testing::WithParamInterface<Refusal> {};

TEST_P(Refused, NothingIsCopied) {
  EXPECT_EQ(RunSetUp(GetParam().keys), 0);
  EXPECT_EQ(Message(), GetParam().message);
  EXPECT_EQ(pc_.Exists("C:\\VRN"), GetParam().directory_made);
  if (GetParam().directory_made) {
    EXPECT_TRUE(FilesIn("C:\\VRN").empty());
  }
  EXPECT_FALSE(pc_.Exists("C:\\AUTOEXEC.BAT"));
  EXPECT_EQ(pc_.dos().CurrentDir(), "C:\\");
}

INSTANTIATE_TEST_SUITE_P(
    Answers, Refused,
    testing::Values(
        Refusal{"EscAtTheSource", "<Esc><Enter>", "User aborted set up.", false},
        Refusal{"EscAtTheDestination", "<Enter><Esc><Enter>", "User aborted set up.", false},
        // The checks have made the directory; it stays.
        Refusal{"No", "<Enter><Enter>xN<Enter>", "User aborted set up.", true},
        Refusal{"EscAtTheQuestion", "<Enter><Enter><Esc><Enter>", "User aborted set up.", true},
        Refusal{"DestinationNotReady", "<Enter>E:\\VRN<Enter><Enter>",
                "There is a problem writing drive E:\\VRN.", false}),
    [](const testing::TestParamInfo<Refusal>& test) { return std::string(test.param.what); });

TEST_F(Install, EscAtTheSourceAsksNothingMore) {
  EXPECT_EQ(RunSetUp("<Esc><Enter>"), 0);
  EXPECT_EQ(At(2, 4), "Destination drive/path (Drive w/ Path) =");
  EXPECT_EQ(At(1, 6), "");
  EXPECT_EQ(At(1, 8), "");
}

TEST_F(Install, LowerCaseAnswerCounts) {
  EXPECT_EQ(RunSetUp("<Enter><Enter>n<Enter>"), 0);
  EXPECT_EQ(At(1, 8), " Perform set up? (Y/N) No");
  EXPECT_EQ(Message(), "User aborted set up.");
}

// The source must be writable: a directory that cannot be written stands for a write-protected
// diskette. A link into /sys (where nobody may create files, whoever runs the test) or /proc
// (where a new name is not found) makes one.
struct SourceCase {
  std::string_view what;
  const char* target;
  std::string_view message;
};

class SourceNotWritable : public Install, public testing::WithParamInterface<SourceCase> {};

TEST_P(SourceNotWritable, StopsTheSetUp) {
  if (!fs::is_directory(GetParam().target)) GTEST_SKIP() << GetParam().target << " is missing";
  fs::create_directory_symlink(GetParam().target, pc_.Drive('A') / "RO");
  EXPECT_EQ(RunSetUp("A:\\RO<Enter><Enter><Enter>"), 0);
  EXPECT_EQ(Message(), GetParam().message);
  EXPECT_EQ(At(1, 8), "");
  EXPECT_TRUE(FilesIn("C:\\VRN").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Sources, SourceNotWritable,
    testing::Values(SourceCase{"WriteProtected", "/sys", "Drive A:\\RO is write protected."},
                    SourceCase{"OtherError", "/proc", "There is a problem writing drive A:\\RO."}),
    [](const testing::TestParamInfo<SourceCase>& test) { return std::string(test.param.what); });

// The distribution installed with the programs belongs to the system: the set-up only reads it
// (a normal user cannot write it, and root's set-up leaves it as it is), so it gets no write
// test, only the check that the directory is there. Any other source keeps the write test. A
// failure of the source's write test (the second test file opened) stands for a write-protected
// diskette.
struct InstalledCase {
  std::string_view what;
  int installed_distribution_drive;
  std::string_view source_keys;
  std::string_view message;
  std::vector<std::string> copied;
};

PcOptions WithInstalledDistribution(int drive) {
  PcOptions options = AtTheRootOfC();
  options.installed_distribution_drive = drive;
  return options;
}

class InstalledDistribution : public Install, public testing::WithParamInterface<InstalledCase> {
 protected:
  InstalledDistribution()
      : Install(WithInstalledDistribution(GetParam().installed_distribution_drive)) {}
};

TEST_P(InstalledDistribution, IsReadWithoutTheWriteTest) {
  const InstalledCase& c = GetParam();
  testkit::Faults faults(pc_.dos(), {{platform::DosCall::kOpen, "KO.TST", 2, 150}});
  EXPECT_EQ(RunSetUp(std::string(c.source_keys) + "<Enter><Enter>Y<Enter>"), 0);
  EXPECT_EQ(Message(), c.message);
  EXPECT_EQ(FilesIn("C:\\VRN"), c.copied);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, InstalledDistribution,
    testing::Values(InstalledCase{"Diskette", -1, "", "Drive A: is write protected.", {}},
                    InstalledCase{"Installed",
                                  0,
                                  "",
                                  "Set up completed.",
                                  {"README.TXT", "VRN.DOC", "VRN.EXE", "VRNDAT--.EXE",
                                   "VRNDAT90.EXE", "VRN_HLP.MSG"}},
                    InstalledCase{"InstalledMissingDirectory",
                                  0,
                                  "A:\\NONE",
                                  "There is a problem writing drive A:\\NONE.",
                                  {}}),
    [](const testing::TestParamInfo<InstalledCase>& test) { return std::string(test.param.what); });

TEST_F(Install, PathLineKeepsAtMost25Characters) {
  // Backspace takes back a character, other keys beep, the 26th character is not taken.
  const std::string dest = "D:\\ABCDEFGHIJKLMNOPQRSTUV";  // 25 characters
  ASSERT_EQ(dest.size(), 25u);
  EXPECT_EQ(RunSetUp("<Enter>D:\\X<Bksp><Tab><Left>" + dest.substr(3) + "WXYZ<Enter>Y<Enter>"), 0);
  EXPECT_EQ(pc_.ErrorBeeps(), 2);
  EXPECT_EQ(At(2, 4), "Destination drive/path (Drive w/ Path) = " + dest);
  EXPECT_EQ(Message(), "Set up completed.");
  EXPECT_EQ(pc_.ReadFile(dest + "\\VRN.EXE"), "program");
}

TEST_F(Install, TypedSourceReplacesTheDefault) {
  pc_.dos().MkDir("D:\\DISK");
  pc_.WriteFile("D:\\DISK\\VRN.EXE", "from d");
  EXPECT_EQ(RunSetUp("d:\\disk\\<Enter><Enter>Y<Enter>"), 0);
  EXPECT_EQ(At(2, 3), "     Source drive/path (Drive w/ Path) = d:\\disk\\");
  EXPECT_EQ(FilesIn("C:\\VRN"), std::vector<std::string>{"VRN.EXE"});
  EXPECT_EQ(pc_.ReadFile("C:\\VRN\\VRN.EXE"), "from d");
}

// A disk that fills up during the copy: the limit on the size of files a process may write
// stands in for it (in a child process, so that nothing else meets the limit).
TEST_F(Install, DiskWriteErrorKeepsThePreviousFileAndEndsWithCode1) {
  std::string big(60000, 'n');
  pc_.WriteFile("A:\\VRN.EXE", big);
  pc_.WriteFile("C:\\VRN\\VRN.EXE", "old program");
  auto child = [this] {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{30000, 30000};
    setrlimit(RLIMIT_FSIZE, &limit);
    const int code = RunSetUp("<Enter><Enter>Y<Enter>");
    const bool shown = At(1, 10).ends_with("  to  C:\\VRN\\VRN.EXE Disk write error.");
    std::_Exit(shown ? code : 99);
  };
  EXPECT_EXIT(child(), testing::ExitedWithCode(1), "");
  EXPECT_EQ(pc_.ReadFile("C:\\VRN\\VRN.EXE"), "old program");
  EXPECT_EQ(FilesIn("C:\\VRN"), std::vector<std::string>{"VRN.EXE"});
  EXPECT_FALSE(pc_.Exists("C:\\AUTOEXEC.BAT"));
}

struct AutoexecCase {
  std::string_view what;
  std::vector<std::string> before;
  std::string_view dest;
  std::vector<std::string> after;
  // Whether a second set-up leaves the result as it is.
  bool stable = true;
};

class AutoexecEdit : public testing::TestWithParam<AutoexecCase> {};

TEST_P(AutoexecEdit, Lines) {
  const AutoexecCase& c = GetParam();
  EXPECT_EQ(EditAutoexecLines(c.before, c.dest), c.after);
  if (c.stable) {
    EXPECT_EQ(EditAutoexecLines(c.after, c.dest), c.after);
  }
}

const std::string kLong = "PATH=C:\\" + std::string(117, 'X');  // 125 characters

INSTANTIATE_TEST_SUITE_P(
    Files, AutoexecEdit,
    testing::Values(
        AutoexecCase{"NoFile", {}, "C:\\VRN", {"Cd\\VRN", "Vrn -r", "Cd\\", "Path=C:\\VRN;"}},
        AutoexecCase{"PathIsExtended",
                     {"@ECHO OFF", "PATH=C:\\DOS"},
                     "C:\\VRN",
                     {"Cd\\VRN", "Vrn -r", "Cd\\", "@ECHO OFF", "PATH=C:\\DOS;C:\\VRN;"}},
        AutoexecCase{"PathWithBlank",
                     {"@ECHO OFF", "PATH C:\\DOS;"},
                     "C:\\VRN",
                     {"Cd\\VRN", "Vrn -r", "Cd\\", "@ECHO OFF", "PATH C:\\DOS;C:\\VRN;"}},
        // The first line is never examined: a PATH there gets a Path= line in front of it.
        AutoexecCase{"PathOnTheFirstLine",
                     {"PATH=C:\\DOS"},
                     "C:\\VRN",
                     {"Cd\\VRN", "Vrn -r", "Cd\\", "Path=C:\\VRN;", "PATH=C:\\DOS"}},
        // An earlier set-up whose PATH lines name the directory: no PATH line is touched.
        AutoexecCase{"SetUpBeforeWithTheDirectoryOnThePath",
                     {"Cd\\VRN", "Vrn -r", "Cd\\", "Path=C:\\VRN;", "PATH=C:\\DOS"},
                     "C:\\VRN",
                     {"Cd\\VRN", "Vrn -r", "Cd\\", "Path=C:\\VRN;", "PATH=C:\\DOS"}},
        AutoexecCase{
            "SetPathIsNoPathLine",
            {"@ECHO OFF", "SET PATH=C:\\DOS"},
            "C:\\VRN",
            {"Cd\\VRN", "Vrn -r", "Cd\\", "Path=C:\\VRN;", "@ECHO OFF", "SET PATH=C:\\DOS"}},
        // PATH may start after up to three other characters; case is kept as read.
        AutoexecCase{"IndentedLowerCasePath",
                     {"rem", "   path c:\\dos"},
                     "C:\\VRN",
                     {"Cd\\VRN", "Vrn -r", "Cd\\", "rem", "   path c:\\dos;C:\\VRN;"}},
        AutoexecCase{"DestinationAlreadyOnThePath",
                     {"rem", "path=c:\\vrn;c:\\dos"},
                     "C:\\VRN",
                     {"Cd\\VRN", "Vrn -r", "Cd\\", "rem", "path=c:\\vrn;c:\\dos"}},
        AutoexecCase{"EarlierSetUpInOtherCase",
                     {"cd\\vrn", "vrn -r", "cd\\", "PATH=C:\\DOS"},
                     "C:\\VRN",
                     {"cd\\vrn", "vrn -r", "cd\\", "PATH=C:\\DOS;C:\\VRN;"}},
        AutoexecCase{"DeeperDirectory",
                     {"@ECHO OFF"},
                     "C:\\APPS\\VRN",
                     {"Cd\\APPS\\VRN", "Vrn -r", "Cd\\", "Path=C:\\APPS\\VRN;", "@ECHO OFF"}},
        AutoexecCase{"ExtendedLineIsCutAt128",
                     {"rem", kLong},
                     "C:\\VRN",
                     {"Cd\\VRN", "Vrn -r", "Cd\\", "rem", kLong + ";C:"}}),
    [](const testing::TestParamInfo<AutoexecCase>& test) { return std::string(test.param.what); });

}  // namespace
}  // namespace vrn
