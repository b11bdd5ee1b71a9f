/*
 * Checks the DOS file layer against real host directories: tests lay out files with host calls,
 * act through a Dos, and compare what the host then holds. The fixture puts A:, C: and D: on
 * subdirectories of one temporary tree and leaves B: unset, so B: serves as the drive that is not
 * ready. File data goes through Open, Write and Close, and a kReplace file takes its target's
 * place at Close. The later tests turn to directory locks, symbolic links, ownership and injected
 * faults, and some of their checks run under root alone, because they give files to another user.
 */
#include "platform/dos.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/doserror.h"
#include "testkit/host.h"

namespace vrn::platform {
namespace {

namespace fs = std::filesystem;

using testkit::ReadHost;
using testkit::ScopedEnv;
using testkit::TempDir;
using testkit::WriteHost;

// The names in a host directory, sorted.
std::vector<std::string> Listing(const fs::path& dir) {
  // Hidden names and subdirectories are listed too, which is how tests notice a leftover
  // ".VRN.DAT.new-" file. The host gives entries in no fixed order, so the sort is what lets
  // callers compare with a literal list. The order is by bytes: a leading dot (0x2E) comes before
  // capitals, and capitals before small letters.
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The span only points into the caller's string, so the string must live until the Write that uses
// it returns. A terminating zero is not part of it: Bytes("new") is 3 bytes long.
std::span<const std::uint8_t> Bytes(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// The files a lock is given, as the programs give theirs.
constexpr std::string_view kDataFiles[] = {"VRN.DAT", "VRN_OLD.DAT", "VRN_CAT.DAT", "VRN_TMP.DAT"};

// Another user, for the tests that run as root.
constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

// Runs body in a child process as the user nobody (the test must run as root); gives the
// child's exit code: body's result, or 99 when the child could not become nobody.
int AsNobody(const std::function<int()>& body) {
  // The child works on a copy of the fixture as it stood at the fork, so the body can use dos() as
  // another user. A failed expectation inside the body would not reach the parent's test result;
  // the exit code is the one thing that comes back, which is why the callers return a bool and
  // expect 1.
  const pid_t pid = ::fork();
  if (pid == 0) {
    // The order matters: once the user id is given up, the process may no longer change its
    // groups. If root's supplementary groups stayed, the child could still pass group permission
    // checks that nobody should fail.
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNogroup) != 0 || ::setuid(kNobody) != 0) {
      ::_exit(99);
    }
    ::_exit(body());
  }
  // A body's result comes back through an exit status, so just its low 8 bits survive.
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child ended by a signal gives -1, which no exit code (0 to 255) can equal, so a crash cannot
  // pass for a result.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Drives A:, C: and D: on temporary directories; the program starts at C:\.
class DosTest : public ::testing::Test {
 protected:
  // Drives are indexed by letter from 'A', so C: goes to config_.drives[2]. The three directories
  // are made before the Dos exists, since a drive whose directory is missing answers
  // kDriveNotReady. Letters not set here stay empty.
  DosTest() {
    for (char d : {'A', 'C', 'D'}) {
      fs::create_directories(Drive(d));
      config_.drives[d - 'A'] = Drive(d);
    }
    config_.start_directory = Drive('C');
    // The Dos takes ownership of the printer, so a plain pointer is kept first to let tests read
    // its output and change its state. It is valid as long as dos_ is.
    auto printer = std::make_unique<CapturePrinter>();
    printer_ = printer.get();
    // The clock is a callback that reads now_ at the time of the call, so a test can move the
    // host's time after the Dos has been made.
    dos_ = std::make_unique<Dos>(
        config_, [this] { return now_; }, std::move(printer));
  }

  // The host directory behind a drive letter: 'C' gives the directory "C" below the temporary
  // root. The constructor may call it because tmp_ is a member and is therefore already built when
  // the constructor's body runs.
  fs::path Drive(char d) const { return tmp_.path() / std::string(1, d); }
  Dos& dos() { return *dos_; }

  // Writes bytes to a DOS file through the Dos, in the given mode.
  int Put(std::string_view path, std::string_view bytes, FileMode mode = FileMode::kCreate) {
    // Returns the first error met, and otherwise the result of Close, which must not be dropped: a
    // kReplace file is committed there. When Write fails, the function returns with the file
    // unclosed, and a replacement is then abandoned with the old file left in place.
    Dos::OpenResult r = dos().Open(path, mode);
    if (r.error != doserr::kOk) return r.error;
    std::size_t put = 0;
    if (int err = r.file->Write(Bytes(bytes), &put); err != doserr::kOk) return err;
    return r.file->Close();
  }

  // Members are destroyed in reverse order, so dos_ goes first, while the temporary tree and the
  // now_ value its clock reads still exist. Keep dos_ last.
  TempDir tmp_;
  DosConfig config_;
  // 8 January 1990 is a Monday and the last number is hundredths of a second; the date and time
  // test relies on both.
  LocalDateTime now_{1990, 1, 8, 9, 30, 15, 42};
  CapturePrinter* printer_ = nullptr;
  std::unique_ptr<Dos> dos_;
};

TEST_F(DosTest, ResolvesDosNamesToHostNames) {
  WriteHost(Drive('C') / "VRN" / "VRN.DAT", "events");
  WriteHost(Drive('C') / "Data" / "notes.txt", "notes");
  // Two names that differ only in case need a host file system that tells them apart. A DOS name
  // with no exact match takes the first in byte order: "ABC.TXT" comes before "Abc.txt" because
  // 'B' (0x42) is less than 'b' (0x62).
  WriteHost(Drive('C') / "Mix" / "Abc.txt", "mixed");
  WriteHost(Drive('C') / "Mix" / "ABC.TXT", "upper");
  ASSERT_EQ(dos().ChDir("C:\\VRN"), doserr::kOk);
  struct Case {
    std::string dos_path;
    std::string host;  // below the temporary root
  };
  // The parts that exist take their spelling from the disk, and the parts that do not are put in
  // upper case. So "C:\\vrn\\new.dat" becomes C/VRN/NEW.DAT, and a path is given even where
  // nothing exists yet. The relative cases start in C:\VRN because of the ChDir above.
  const std::vector<Case> cases = {
      {"C:\\VRN\\VRN.DAT", "C/VRN/VRN.DAT"},
      {"c:\\vrn\\vrn.dat", "C/VRN/VRN.DAT"},
      {"C:/vrn/Vrn.Dat", "C/VRN/VRN.DAT"},
      {"C:\\DATA\\NOTES.TXT", "C/Data/notes.txt"},
      {"C:\\MIX\\Abc.txt", "C/Mix/Abc.txt"},  // the exact spelling wins
      {"C:\\MIX\\ABC.TXT", "C/Mix/ABC.TXT"},
      {"C:\\MIX\\abc.TXT", "C/Mix/ABC.TXT"},  // no exact one: the first in byte order
      {"C:\\NEW\\file.txt", "C/NEW/FILE.TXT"},
      {"C:\\vrn\\new.dat", "C/VRN/NEW.DAT"},
      {"C:\\..\\..\\VRN\\.\\VRN.DAT", "C/VRN/VRN.DAT"},
      {"C:\\VRN\\..\\..\\DATA", "C/Data"},
      {"C:\\\\VRN\\\\", "C/VRN"},
      {"C:\\VRN \\VRN.DAT.", "C/VRN/VRN.DAT"},  // trailing blanks and dots are no part of a name
      {"C:\\VRN\\NEW. ", "C/VRN/NEW"},
      {"VRN.DAT", "C/VRN/VRN.DAT"},  // the current directory of the current drive
      {"..\\DATA\\NOTES.TXT", "C/Data/notes.txt"},
      {"\\DATA", "C/Data"},
      {"C:", "C/VRN"},
      {"C:vrn.dat", "C/VRN/VRN.DAT"},
      {"D:\\X", "D/X"},
      {"D:X", "D/X"},  // D:'s current directory is its root
      {"a:\\install.exe", "A/INSTALL.EXE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dos_path);
    const std::optional<fs::path> host = dos().HostPath(c.dos_path);
    ASSERT_TRUE(host.has_value());
    EXPECT_EQ(*host, tmp_.path() / c.host);
  }
  // A missing file still has a host path, but a drive with no directory has none, so the result is
  // empty rather than a path that could not be used.
  for (const char* not_ready : {"B:\\X", "q:FILE", "Z:\\"}) {
    EXPECT_FALSE(dos().HostPath(not_ready).has_value()) << not_ready;
  }
}

TEST_F(DosTest, OpensOneFileWhateverTheCaseOfItsName) {
  WriteHost(Drive('C') / "VRN.DAT", "old");
  // The name is given in another case than the one on disk. On a case-sensitive host a plain open
  // would leave two files, VRN.DAT and Vrn.Dat; the listing below shows that the existing one was
  // found and replaced.
  ASSERT_EQ(Put("Vrn.Dat", "new", FileMode::kReplace), doserr::kOk);
  EXPECT_EQ(ReadHost(Drive('C') / "VRN.DAT"), "new");
  EXPECT_EQ(Listing(Drive('C')), std::vector<std::string>{"VRN.DAT"});
}

// A look-up of a missing name keeps what the directory held for the next one; a name another
// program makes, renames or removes there afterwards is still seen at once.
TEST_F(DosTest, SeesEveryChangeOfADirectoryItListedBefore) {
  const fs::path dir = Drive('C') / "VRN";
  fs::create_directories(dir);
  // Long enough unchanged for the listing to be kept.
  ::sleep(3);
  std::uint8_t attributes = 0;
  const auto present = [&](const char* name) {
    return dos().GetAttr(std::string("C:\\VRN\\") + name, &attributes) == doserr::kOk;
  };
  // The first miss reads the directory, and the second may be answered from what was kept. Both
  // names must come back as absent before the host side changes, or the later results would prove
  // nothing about a kept listing.
  EXPECT_FALSE(present("VRN.DAT"));
  EXPECT_FALSE(present("VRN_CAT.DAT"));
  // The change is made behind the Dos's back and in small letters, so the next look-up has to
  // notice that its listing is out of date and then match without regard to case.
  WriteHost(dir / "vrn.dat", "x");
  EXPECT_TRUE(present("VRN.DAT"));
  fs::rename(dir / "vrn.dat", dir / "Vrn_Cat.Dat");
  EXPECT_FALSE(present("VRN.DAT"));
  EXPECT_TRUE(present("VRN_CAT.DAT"));
  fs::remove(dir / "Vrn_Cat.Dat");
  EXPECT_FALSE(present("VRN_CAT.DAT"));
}

TEST_F(DosTest, GivesNewFilesAndDirectoriesUpperCaseNames) {
  ASSERT_EQ(dos().MkDir("c:\\vrn"), doserr::kOk);
  // kCreate and kReplace are both tried because they make files in different ways: the first
  // creates the name at once, the second gives it to a finished file at Close. Both must arrive at
  // an upper-case name.
  ASSERT_EQ(Put("c:\\vrn\\ko.tst", "x"), doserr::kOk);
  ASSERT_EQ(Put("c:\\vrn\\Today.Prt", "y", FileMode::kReplace), doserr::kOk);
  EXPECT_EQ(Listing(Drive('C')), std::vector<std::string>{"VRN"});
  EXPECT_EQ(Listing(Drive('C') / "VRN"), (std::vector<std::string>{"KO.TST", "TODAY.PRT"}));
}

TEST_F(DosTest, KeepsACurrentDirectoryForEachDrive) {
  fs::create_directories(Drive('C') / "Vrn" / "Sub");
  fs::create_directories(Drive('D') / "WORK");
  // Drive numbers count from zero here, with A: as 0, so C: is 2 and D: is 3. DiskFree counts
  // differently: there 0 is the current drive and C: is 3.
  EXPECT_EQ(dos().CurrentDrive(), 2);
  EXPECT_EQ(dos().CurrentDir(), "C:\\");

  ASSERT_EQ(dos().ChDir("\\VRN"), doserr::kOk);
  EXPECT_EQ(dos().CurrentDir(), "C:\\Vrn");  // as the name is on disk
  ASSERT_EQ(dos().ChDir("sub"), doserr::kOk);
  EXPECT_EQ(dos().CurrentDir(), "C:\\Vrn\\Sub");
  ASSERT_EQ(dos().ChDir(".."), doserr::kOk);
  EXPECT_EQ(dos().CurrentDir(), "C:\\Vrn");

  ASSERT_EQ(dos().ChDir("d:\\work"), doserr::kOk);  // a drive letter changes the drive too
  EXPECT_EQ(dos().CurrentDrive(), 3);
  EXPECT_EQ(dos().CurrentDir(), "D:\\WORK");
  EXPECT_EQ(dos().CurrentDir(2), "C:\\Vrn");
  EXPECT_EQ(dos().CurrentDir(0), "A:\\");
  // D: is the current drive at this point. A drive letter with no backslash after it starts from
  // that drive's remembered directory, so the file lands in C:\Vrn and not in the root of C:.
  ASSERT_EQ(Put("C:NOTE.TXT", "c"), doserr::kOk);  // C:'s own current directory
  EXPECT_EQ(ReadHost(Drive('C') / "Vrn" / "NOTE.TXT"), "c");

  // A bare "C:" names C:'s own current directory, so this ChDir switches back to the drive and
  // leaves its directory as it was.
  ASSERT_EQ(dos().ChDir("C:"), doserr::kOk);
  EXPECT_EQ(dos().CurrentDir(), "C:\\Vrn");

  EXPECT_EQ(dos().ChDir("C:\\NOSUCH"), doserr::kPathNotFound);
  EXPECT_EQ(dos().ChDir("NOTE.TXT"), doserr::kPathNotFound);  // a file
  EXPECT_EQ(dos().ChDir("B:\\"), doserr::kDriveNotReady);
  EXPECT_EQ(dos().ChDir("B:"), doserr::kDriveNotReady);
  EXPECT_EQ(dos().CurrentDir(), "C:\\Vrn");  // failed changes change nothing
}

TEST(DosStart, StartsInTheWorkingDirectoryOnTheDriveThatHoldsIt) {
  TempDir tmp;
  const fs::path c = tmp.path() / "c";
  fs::create_directories(c / "Vrn" / "Deep");
  fs::create_directories(tmp.path() / "elsewhere");
  fs::create_directory_symlink(c, tmp.path() / "c-link");
  // Where several drives hold the working directory, the one that lies deepest wins: with C: on c
  // and D: on c/Vrn, starting in c/Vrn/Deep gives D:\Deep and not C:\Vrn\Deep. Z: on the host root
  // holds everything, so it is chosen only when no other drive fits. With no fitting drive at all
  // the start is C:\.
  struct Case {
    fs::path start;
    bool nested_d;  // D: is C:\Vrn
    bool with_z;    // Z: is the host root
    std::string expected;
    bool c_through_link = false;  // C: is named by a symbolic link to its directory
  };
  const std::vector<Case> cases = {
      {c, false, true, "C:\\"},
      {c / "Vrn" / "Deep", false, true, "C:\\Vrn\\Deep"},
      {c / "Vrn" / "Deep", true, true, "D:\\Deep"},  // the deepest drive
      {c / "Vrn", true, false, "D:\\"},
      {tmp.path() / "elsewhere", false, false, "C:\\"},
      {c / "Vrn" / "Deep", false, true, "C:\\Vrn\\Deep", true},
      {c / "Vrn", true, true, "D:\\", true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.start.string());
    DosConfig config;
    // With the link, the drive is named c-link while the start directory is still named through c.
    // A comparison of the two texts would find nothing in common, so the expected C:\Vrn\Deep
    // depends on links being resolved first.
    config.drives[2] = k.c_through_link ? tmp.path() / "c-link" : c;
    if (k.nested_d) config.drives[3] = c / "Vrn";
    if (k.with_z) config.drives[25] = "/";
    config.start_directory = k.start;
    Dos dos(
        config, [] { return LocalDateTime{}; }, nullptr);
    EXPECT_EQ(dos.CurrentDir(), k.expected);
  }
  // Outside every other drive the working directory lies on Z:.
  DosConfig config;
  config.drives[2] = c;
  config.drives[25] = "/";
  config.start_directory = tmp.path() / "elsewhere";
  Dos dos(
      config, [] { return LocalDateTime{}; }, nullptr);
  EXPECT_EQ(dos.CurrentDrive(), 25);
  const std::string dir = dos.CurrentDir();
  // Just the two ends are compared, since what lies between them is the host's temporary
  // directory. The tail "\elsewhere" is 10 characters long.
  EXPECT_EQ(dir.substr(0, 3), "Z:\\");
  EXPECT_EQ(dir.substr(dir.size() - 10), "\\elsewhere");
  // The temporary directory may itself be reached through a link, so the expected path is resolved
  // before the comparison. The new name is in upper case, as elsewhere.
  EXPECT_EQ(*dos.HostPath("x.txt"), fs::weakly_canonical(tmp.path() / "elsewhere") / "X.TXT");
}

TEST(HostDosConfig, MapsDrivesFromTheEnvironment) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* drive_c;
    fs::path expected_c;
    const char* drive_a = nullptr;
    fs::path expected_a = "/opt/vrn/lib/varnel/dist";
    // 0 means that A: shows the distribution installed beside the program. It becomes -1 when
    // VRN_DRIVE_A names a directory of the user's; an empty value counts as no setting, so the
    // default and the 0 stay.
    int installed_distribution = 0;  // the drive of the installed distribution
  };
  const std::vector<Case> cases = {
      {"/xdg", "/home/ann", nullptr, "/xdg/vrn/C"},
      {nullptr, "/home/ann", nullptr, "/home/ann/.local/share/vrn/C"},
      {"relative/xdg", "/home/ann", nullptr, "/home/ann/.local/share/vrn/C"},  // ignored
      {"/xdg", "/home/ann", "/home/ann/dos", "/home/ann/dos"},
      // A diskette of the user's own is no installed distribution.
      {"/xdg", "/home/ann", nullptr, "/xdg/vrn/C", "/home/ann/floppy", "/home/ann/floppy", -1},
      {"/xdg", "/home/ann", nullptr, "/xdg/vrn/C", "", "/opt/vrn/lib/varnel/dist", 0},  // unset
  };
  for (const Case& k : cases) {
    ScopedEnv env;
    env.Set("XDG_DATA_HOME", k.xdg);
    env.Set("HOME", k.home);
    // Clears every drive variable first, so that settings in the environment of whoever runs the
    // tests cannot change the result. The case's own values must be set after this loop, or it
    // would wipe them.
    for (char d = 'A'; d <= 'Z'; ++d) env.Set(std::string("VRN_DRIVE_") + d, nullptr);
    env.Set("VRN_DRIVE_C", k.drive_c);
    env.Set("VRN_DRIVE_A", k.drive_a);
    env.Set("VRN_DRIVE_E", "/mnt/floppy");
    const DosConfig config = HostDosConfig("/opt/vrn/bin");
    EXPECT_EQ(config.drives[2], k.expected_c);
    EXPECT_EQ(config.drives[0], k.expected_a);
    EXPECT_EQ(config.installed_distribution_drive, k.installed_distribution);
    EXPECT_EQ(config.drives[4], fs::path("/mnt/floppy"));
    EXPECT_EQ(config.drives[25], fs::path("/"));
    // B: and D: have no setting and no default, so their entries stay empty, which is what makes a
    // drive not ready.
    EXPECT_TRUE(config.drives[1].empty());
    EXPECT_TRUE(config.drives[3].empty());
    EXPECT_EQ(config.start_directory, fs::current_path());
  }
  // Both directories are found one level above the program's: /opt/vrn/bin leads to
  // /opt/vrn/share/varnel. The slash at the end of the second argument must not count as a level
  // of its own, or the result would lie below /opt/vrn/bin.
  EXPECT_EQ(ProgramDataDirectory("/opt/vrn/bin"), fs::path("/opt/vrn/share/varnel"));
  EXPECT_EQ(DistributionDirectory("/opt/vrn/bin/"), fs::path("/opt/vrn/lib/varnel/dist"));
}

// Installed with the prefix ~/.local, where the user's data home ~/.local/share also is, the
// installed files keep apart from the calendar: no directory of them holds drive C or lies in
// its directory (share/vrn), so removing them leaves the calendar as it is.
TEST(HostDosConfig, TheCalendarLiesApartFromTheInstalledFiles) {
  ScopedEnv env;
  env.Set("XDG_DATA_HOME", nullptr);
  env.Set("HOME", "/home/ann");
  for (char d = 'A'; d <= 'Z'; ++d) env.Set(std::string("VRN_DRIVE_") + d, nullptr);
  const DosConfig config = HostDosConfig("/home/ann/.local/bin");
  const fs::path calendar = fs::path(config.drives[2]).parent_path();
  ASSERT_EQ(calendar, "/home/ann/.local/share/vrn");
  // Compares the paths as text, so none of them has to exist. From share/varnel to share/vrn the
  // relative path is "../vrn"; it starts with "..", so neither lies within the other. Equal paths
  // give ".", which counts as within.
  auto within = [](const fs::path& inner, const fs::path& outer) {
    const fs::path rest = inner.lexically_relative(outer);
    return !rest.empty() && *rest.begin() != "..";
  };
  // Both directions are checked: the calendar inside an installed directory would go when that is
  // removed, and an installed directory inside the calendar's would mix program files with the
  // user's.
  for (const fs::path installed : {config.program_data, config.drives[0]}) {
    EXPECT_FALSE(within(calendar, installed)) << installed;
    EXPECT_FALSE(within(installed, calendar)) << installed;
  }
}

TEST(HostDosConfig, TheHardDiskIsMadeWithItsFirstDirectoryNotWhenTheDosStarts) {
  TempDir tmp;
  ScopedEnv env;
  env.Set("XDG_DATA_HOME", tmp.path().c_str());
  env.Set("VRN_DRIVE_C", nullptr);
  DosConfig config = HostDosConfig(tmp.path() / "bin");
  config.start_directory = tmp.path();
  Dos dos(
      config, [] { return LocalDateTime{}; }, nullptr);
  // Building the Dos and the failed ChDir must both leave the host untouched, so that merely
  // starting a program makes no directories in the user's data home.
  EXPECT_FALSE(fs::exists(tmp.path() / "vrn"));
  EXPECT_EQ(dos.ChDir("C:\\VRN"), doserr::kDriveNotReady);
  EXPECT_FALSE(fs::exists(tmp.path() / "vrn"));
  // MkDir is the call that makes up for the missing drive: it creates vrn, then C, then VRN in it.
  // The ChDir above got kDriveNotReady for the same path.
  EXPECT_EQ(dos.MkDir("C:\\VRN"), doserr::kOk);
  EXPECT_TRUE(fs::is_directory(tmp.path() / "vrn" / "C" / "VRN"));
  // The user's alone, as the directories made on the way.
  for (const fs::path& made : {tmp.path() / "vrn", tmp.path() / "vrn" / "C"}) {
    EXPECT_EQ(fs::status(made).permissions(), fs::perms::owner_all) << made;
  }
  // A: (the distribution directory) does not exist here: no disk in the drive.
  EXPECT_EQ(dos.Open("A:\\VRN.EXE", FileMode::kRead).error, doserr::kDriveNotReady);
}

TEST_F(DosTest, NewProgramFilesMayBeRunAndOtherFilesNot) {
  struct Case {
    const char* name;
    FileMode mode;
    bool runs;
  };
  // The extension decides, in either case of letters. "EXE" is a name without an extension, so it
  // gets no execute permission. The rounds share one drive, so "vrn.exe" replaces the VRN.EXE of
  // the first round, and the permission must hold for a replaced file too.
  const std::vector<Case> cases = {
      {"VRN.EXE", FileMode::kReplace, true},      {"TOOL.COM", FileMode::kCreate, true},
      {"vrn.exe", FileMode::kReplace, true},      {"VRN.DAT", FileMode::kReplace, false},
      {"AUTOEXEC.BAT", FileMode::kCreate, false}, {"EXE", FileMode::kCreate, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Put(std::string("C:\\") + c.name, "MZ", c.mode), doserr::kOk);
    const std::optional<fs::path> host = dos().HostPath(std::string("C:\\") + c.name);
    ASSERT_TRUE(host);
    EXPECT_EQ((fs::status(*host).permissions() & fs::perms::owner_exec) != fs::perms::none, c.runs);
  }
}

TEST_F(DosTest, ReportsOpenFailuresWithDosCodes) {
  WriteHost(Drive('C') / "VRN.DAT", "x");
  fs::create_directories(Drive('C') / "VRN");
  struct Case {
    std::string path;
    FileMode mode;
    int error;
  };
  // A missing last name is kFileNotFound, while a missing directory, or a file in the place of
  // one, is kPathNotFound. The case with a zero byte passes its length, 12, to keep the byte in
  // the string: were the name cut there, it would mean C:\VRN.DAT, and kCreate would empty that
  // file.
  const std::vector<Case> cases = {
      {"C:\\MISSING.DAT", FileMode::kRead, doserr::kFileNotFound},
      {"C:\\MISSING.DAT", FileMode::kReadWrite, doserr::kFileNotFound},
      {"C:\\NODIR\\VRN.DAT", FileMode::kRead, doserr::kPathNotFound},
      {"C:\\NODIR\\VRN.DAT", FileMode::kCreate, doserr::kPathNotFound},
      {"C:\\NODIR\\VRN.DAT", FileMode::kReplace, doserr::kPathNotFound},
      {"C:\\VRN.DAT\\X", FileMode::kRead, doserr::kPathNotFound},  // a file on the way
      {"C:\\VRN", FileMode::kRead, doserr::kAccessDenied},         // a directory
      {"C:\\VRN", FileMode::kCreate, doserr::kAccessDenied},
      {"C:\\VRN", FileMode::kReplace, doserr::kAccessDenied},
      {"C:\\", FileMode::kRead, doserr::kAccessDenied},
      {"B:\\VRN.DAT", FileMode::kRead, doserr::kDriveNotReady},
      {"B:\\VRN.DAT", FileMode::kCreate, doserr::kDriveNotReady},
      {"C:\\A*B.DAT", FileMode::kCreate, doserr::kPathNotFound},
      {std::string("C:\\VRN.DAT\0X", 12), FileMode::kCreate, doserr::kPathNotFound},
      {"1:\\VRN.DAT", FileMode::kRead, doserr::kPathNotFound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const Dos::OpenResult r = dos().Open(c.path, c.mode);
    EXPECT_EQ(r.error, c.error);
    EXPECT_EQ(r.file, nullptr);
  }
  // Refused calls must leave no trace: the existing file keeps its contents, and no file or
  // directory has been added by the kCreate and kReplace cases.
  EXPECT_EQ(ReadHost(Drive('C') / "VRN.DAT"), "x");
  EXPECT_EQ(Listing(Drive('C')), (std::vector<std::string>{"VRN", "VRN.DAT"}));
}

TEST_F(DosTest, ReadsWritesSeeksAndTruncates) {
  // Reading and writing share one position. Seek(6) and "WORLD" turn "hello world" into "hello
  // WORLD"; Seek(4) and a read of 3 then give "o W". A file opened with kCreate can therefore be
  // read back without opening it again.
  Dos::OpenResult w = dos().Open("DATA.BIN", FileMode::kCreate);
  ASSERT_EQ(w.error, doserr::kOk);
  std::size_t n = 0;
  ASSERT_EQ(w.file->Write(Bytes("hello world"), &n), doserr::kOk);
  EXPECT_EQ(n, 11u);
  EXPECT_EQ(w.file->Size(), 11);
  ASSERT_EQ(w.file->Seek(6), doserr::kOk);
  ASSERT_EQ(w.file->Write(Bytes("WORLD"), &n), doserr::kOk);
  ASSERT_EQ(w.file->Seek(4), doserr::kOk);
  std::uint8_t buf[16] = {};
  ASSERT_EQ(w.file->Read(std::span(buf, 3), &n), doserr::kOk);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), n), "o W");
  EXPECT_EQ(w.file->Seek(-1), doserr::kSeekError);
  EXPECT_EQ(w.file->Close(), doserr::kOk);
  EXPECT_EQ(w.file->Close(), doserr::kOk);  // twice is harmless
  // Closing twice is allowed, but reading after Close is an error of its own, kFileNotOpen, and
  // not an empty read that could pass for the end of the file.
  EXPECT_EQ(w.file->Read(std::span(buf, 3), &n), doserr::kFileNotOpen);
  EXPECT_EQ(ReadHost(Drive('C') / "DATA.BIN"), "hello WORLD");

  Dos::OpenResult r = dos().Open("data.bin", FileMode::kRead);
  ASSERT_EQ(r.error, doserr::kOk);
  ASSERT_EQ(r.file->Read(std::span(buf, 16), &n), doserr::kOk);
  EXPECT_EQ(n, 11u);  // a short read at the end of the file
  ASSERT_EQ(r.file->Read(std::span(buf, 16), &n), doserr::kOk);
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(r.file->Write(Bytes("x"), &n), doserr::kAccessDenied);  // opened for reading
  EXPECT_EQ(r.file->Close(), doserr::kOk);

  // kReadWrite starts at the beginning and does not empty the file: one byte written turns "hello
  // WORLD" into "Jello WORLD". The kCreate further down is the mode that truncates.
  Dos::OpenResult u = dos().Open("DATA.BIN", FileMode::kReadWrite);
  ASSERT_EQ(u.error, doserr::kOk);
  ASSERT_EQ(u.file->Write(Bytes("J"), &n), doserr::kOk);
  EXPECT_EQ(u.file->Close(), doserr::kOk);
  EXPECT_EQ(ReadHost(Drive('C') / "DATA.BIN"), "Jello WORLD");

  ASSERT_EQ(Put("DATA.BIN", "ab"), doserr::kOk);  // create truncates
  EXPECT_EQ(ReadHost(Drive('C') / "DATA.BIN"), "ab");
}

TEST_F(DosTest, ReplaceTakesEffectOnlyWhenClosed) {
  const fs::path target = Drive('C') / "VRN.DAT";
  WriteHost(target, "old contents");
  ::chmod(target.c_str(), 0640);
  Dos::OpenResult r = dos().Open("VRN.DAT", FileMode::kReplace);
  ASSERT_EQ(r.error, doserr::kOk);
  std::size_t n = 0;
  ASSERT_EQ(r.file->Write(Bytes("new"), &n), doserr::kOk);
  EXPECT_EQ(ReadHost(target), "old contents");
  const std::vector<std::string> during = Listing(Drive('C'));
  // While the replacement is open both files exist. The hidden one sorts first because '.' comes
  // before 'V', and its fixed part ".VRN.DAT.new-" is 13 characters long.
  ASSERT_EQ(during.size(), 2u);
  EXPECT_EQ(during[0].substr(0, 13), ".VRN.DAT.new-");  // no DOS name looks like it
  // Size tells of the file being written (3 bytes), not of the 12 bytes still found under the
  // name.
  EXPECT_EQ(r.file->Size(), 3);
  ASSERT_EQ(r.file->Close(), doserr::kOk);
  EXPECT_EQ(ReadHost(target), "new");
  EXPECT_EQ(Listing(Drive('C')), std::vector<std::string>{"VRN.DAT"});
  struct stat st {};
  // The file now under this name is a new one on the host, so its mode would be whatever it was
  // created with; 0640 shows that the old file's mode was carried over.
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);  // the old file's permissions stay

  ASSERT_EQ(Put("NEW.DAT", "fresh", FileMode::kReplace), doserr::kOk);
  EXPECT_EQ(ReadHost(Drive('C') / "NEW.DAT"), "fresh");
}

TEST_F(DosTest, ReplaceThroughASymbolicLinkKeepsTheLink) {
  const fs::path real = tmp_.path() / "elsewhere" / "events.dat";
  WriteHost(real, "old");
  fs::create_symlink(real, Drive('C') / "VRN.DAT");
  // The new file has to be renamed over the link's target. A rename over VRN.DAT itself would put
  // a plain file where the link was and leave the real events.dat with its old contents.
  ASSERT_EQ(Put("VRN.DAT", "new", FileMode::kReplace), doserr::kOk);
  EXPECT_TRUE(fs::is_symlink(Drive('C') / "VRN.DAT"));
  EXPECT_EQ(ReadHost(real), "new");
  EXPECT_EQ(Listing(real.parent_path()), std::vector<std::string>{"events.dat"});
}

TEST_F(DosTest, ReplaceLeavesTheOldFileWhenAWriteFails) {
  const fs::path target = Drive('C') / "VRN.DAT";
  WriteHost(target, "old contents");
  Dos::OpenResult r = dos().Open("VRN.DAT", FileMode::kReplace);
  ASSERT_EQ(r.error, doserr::kOk);

  // A file size limit makes the disk look full after 1000 bytes.
  rlimit old_limit{};
  // Only the soft limit is lowered further down; the hard one stays, so that the old value can be
  // put back without special rights.
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  struct sigaction ignore {
  }, old_action{};
  // By default SIGXFSZ ends the process. With the signal ignored, the write beyond the limit fails
  // with an error that the Dos can report.
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(::sigaction(SIGXFSZ, &ignore, &old_action), 0);
  rlimit small = old_limit;
  small.rlim_cur = 1000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const std::string big(4000, 'x');
  std::size_t first_put = 0, put = 0;
  // The results are stored now and checked after the limit and the signal action have been
  // restored, so a failed check on them cannot leave the whole test process under the limit.
  const int first = r.file->Write(Bytes(big), &first_put);
  const int second = r.file->Write(Bytes("more"), &put);
  ::setrlimit(RLIMIT_FSIZE, &old_limit);
  ::sigaction(SIGXFSZ, &old_action, nullptr);

  EXPECT_EQ(first, doserr::kDiskWriteError);
  EXPECT_EQ(first_put, 1000u);  // a short write
  EXPECT_EQ(second, doserr::kDiskWriteError);
  EXPECT_EQ(put, 0u);
  // The write error sticks: Close reports it again, drops the partial file and does not touch the
  // target. A caller that looks only at Close still learns that the save failed.
  EXPECT_EQ(r.file->Close(), doserr::kDiskWriteError);
  EXPECT_EQ(ReadHost(target), "old contents");
  EXPECT_EQ(Listing(Drive('C')), std::vector<std::string>{"VRN.DAT"});
}

TEST_F(DosTest, ReplaceLeavesTheOldFileWhenTheCommitFails) {
  const fs::path target = Drive('C') / "VRN.DAT";
  WriteHost(target, "old");
  Dos::OpenResult r = dos().Open("VRN.DAT", FileMode::kReplace);
  ASSERT_EQ(r.error, doserr::kOk);
  std::size_t n = 0;
  ASSERT_EQ(r.file->Write(Bytes("new"), &n), doserr::kOk);
  // Something puts a directory where the file was: the rename cannot go over it.
  fs::remove(target);
  // WriteHost makes the missing parent, so VRN.DAT becomes a directory that is not empty. The host
  // refuses to rename a file over a directory; the exact error is left open, but the hidden file
  // must be gone afterwards.
  WriteHost(target / "KEEP", "k");
  EXPECT_NE(r.file->Close(), doserr::kOk);
  EXPECT_EQ(ReadHost(target / "KEEP"), "k");
  EXPECT_EQ(Listing(Drive('C')), std::vector<std::string>{"VRN.DAT"});
}

TEST_F(DosTest, ReplaceNotClosedIsAbandoned) {
  const fs::path target = Drive('C') / "VRN.DAT";
  WriteHost(target, "old");
  {
    // The file object ends with this block without a Close. Its destructor must remove the hidden
    // file and must not commit it, since "half" stands for a save that was broken off.
    Dos::OpenResult r = dos().Open("VRN.DAT", FileMode::kReplace);
    ASSERT_EQ(r.error, doserr::kOk);
    std::size_t n = 0;
    ASSERT_EQ(r.file->Write(Bytes("half"), &n), doserr::kOk);
  }
  EXPECT_EQ(ReadHost(target), "old");
  EXPECT_EQ(Listing(Drive('C')), std::vector<std::string>{"VRN.DAT"});
}

TEST_F(DosTest, RefusesToWriteAReadOnlyFile) {
  WriteHost(Drive('C') / "VRN.DAT", "old");
  ASSERT_EQ(dos().SetAttr("VRN.DAT", attr::kReadOnly), doserr::kOk);
  // The host alone would not refuse all of these: a rename over a file, like a removal, needs
  // write permission on the directory and not on the file, and root may write regardless. So the
  // Dos has to look at the file's own mode.
  for (FileMode mode : {FileMode::kReplace, FileMode::kCreate, FileMode::kReadWrite}) {
    EXPECT_EQ(dos().Open("vrn.dat", mode).error, doserr::kWriteProtected);
  }
  EXPECT_EQ(dos().Delete("VRN.DAT"), doserr::kAccessDenied);
  EXPECT_EQ(dos().Open("VRN.DAT", FileMode::kRead).error, doserr::kOk);
  EXPECT_EQ(ReadHost(Drive('C') / "VRN.DAT"), "old");
  EXPECT_EQ(Listing(Drive('C')), std::vector<std::string>{"VRN.DAT"});
}

TEST_F(DosTest, RefusesToWriteInADirectoryTheUserMayNotWrite) {
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser writes in any directory";
  WriteHost(Drive('C') / "RO" / "VRN.DAT", "old");
  ::chmod((Drive('C') / "RO").c_str(), 0555);
  // VRN.DAT itself may be written, yet kReplace is refused, because a replacement first needs a
  // new file in the same directory and mode 0555 allows none.
  EXPECT_EQ(dos().Open("C:\\RO\\VRN.DAT", FileMode::kReplace).error, doserr::kWriteProtected);
  EXPECT_EQ(dos().Open("C:\\RO\\KO.TST", FileMode::kCreate).error, doserr::kWriteProtected);
  ::chmod((Drive('C') / "RO").c_str(), 0755);
  EXPECT_EQ(ReadHost(Drive('C') / "RO" / "VRN.DAT"), "old");
}

TEST_F(DosTest, AttributesFollowTheOwnersWritePermission) {
  const fs::path file = Drive('C') / "AUTOEXEC.BAT";
  WriteHost(file, "rem");
  ::chmod(file.c_str(), 0666);
  fs::create_directories(Drive('C') / "VRN");
  struct Case {
    std::string path;
    int error;
    std::uint8_t attributes;
  };
  // Starts as 0xFF and is shared by all the rounds, so a value left over from before would show.
  // After kDirectory from the third case, the failing fourth must set it back to 0.
  std::uint8_t a = 0xFF;
  for (const Case& c : std::vector<Case>{
           {"C:\\AUTOEXEC.BAT", doserr::kOk, attr::kArchive},
           {"C:\\VRN", doserr::kOk, attr::kDirectory},
           {"C:\\", doserr::kOk, attr::kDirectory},
           {"C:\\NONE.BAT", doserr::kFileNotFound, 0},
           {"C:\\NONE\\X.BAT", doserr::kPathNotFound, 0},
       }) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(dos().GetAttr(c.path, &a), c.error);
    EXPECT_EQ(a, c.attributes);
  }

  struct stat st {};
  // The read-only attribute is kept in the host's write bits: setting it takes all of them away
  // (0666 to 0444), and clearing it gives back only the owner's (0444 to 0644), not those the
  // group and others had before. The archive bit is reported for a file either way.
  ASSERT_EQ(dos().SetAttr("C:\\autoexec.bat", attr::kReadOnly | attr::kArchive), doserr::kOk);
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0444u);  // every write bit is off
  ASSERT_EQ(dos().GetAttr("C:\\AUTOEXEC.BAT", &a), doserr::kOk);
  EXPECT_EQ(a, attr::kReadOnly | attr::kArchive);

  ASSERT_EQ(dos().SetAttr("C:\\AUTOEXEC.BAT", 0), doserr::kOk);
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);  // the owner may write again
  ASSERT_EQ(dos().GetAttr("C:\\AUTOEXEC.BAT", &a), doserr::kOk);
  EXPECT_EQ(a, attr::kArchive);

  // The directory bit cannot be set on a file. The call is refused and not carried out in part.
  EXPECT_EQ(dos().SetAttr("C:\\AUTOEXEC.BAT", attr::kDirectory), doserr::kAccessDenied);
  EXPECT_EQ(dos().SetAttr("C:\\NONE.BAT", 0), doserr::kFileNotFound);
}

TEST_F(DosTest, MakesRemovesDeletesAndRenames) {
  struct Step {
    std::string what;
    std::function<int()> run;
    int error;
  };
  WriteHost(Drive('C') / "VRN" / "VRN.DAT", "e");
  WriteHost(Drive('C') / "VRN" / "OTHER.DAT", "o");
  WriteHost(Drive('D') / "D.DAT", "d");
  Dos& d = dos();
  // The steps run in order and build on each other, which is why each call is wrapped in a
  // function and not made while the table is filled. After "chdir back" the current directory is
  // C:\VRN, so "old" and "OTHER.DAT" are found there. Rename does not overwrite an existing name,
  // as the host's own rename would, nor does it copy between drives.
  const std::vector<Step> steps = {
      {"mkdir existing", [&] { return d.MkDir("C:\\vrn"); }, doserr::kAccessDenied},
      {"mkdir over a file", [&] { return d.MkDir("C:\\VRN\\VRN.DAT"); }, doserr::kAccessDenied},
      {"mkdir no parent", [&] { return d.MkDir("C:\\A\\B"); }, doserr::kPathNotFound},
      {"mkdir not ready", [&] { return d.MkDir("B:\\A"); }, doserr::kDriveNotReady},
      {"mkdir", [&] { return d.MkDir("C:\\VRN\\OLD"); }, doserr::kOk},
      {"rmdir not empty", [&] { return d.RmDir("C:\\VRN"); }, doserr::kAccessDenied},
      {"rmdir missing", [&] { return d.RmDir("C:\\NONE"); }, doserr::kPathNotFound},
      {"rmdir a file", [&] { return d.RmDir("C:\\VRN\\VRN.DAT"); }, doserr::kPathNotFound},
      {"rmdir root", [&] { return d.RmDir("C:\\"); }, doserr::kAccessDenied},
      {"chdir", [&] { return d.ChDir("C:\\VRN\\OLD"); }, doserr::kOk},
      {"rmdir current", [&] { return d.RmDir("C:\\VRN\\OLD"); }, doserr::kAccessDenied},
      {"chdir back", [&] { return d.ChDir(".."); }, doserr::kOk},
      {"rmdir", [&] { return d.RmDir("old"); }, doserr::kOk},
      {"delete a directory", [&] { return d.Delete("C:\\VRN"); }, doserr::kAccessDenied},
      {"delete missing", [&] { return d.Delete("NONE.DAT"); }, doserr::kFileNotFound},
      {"delete missing dir", [&] { return d.Delete("C:\\NO\\NONE.DAT"); }, doserr::kPathNotFound},
      {"rename onto existing", [&] { return d.Rename("OTHER.DAT", "vrn.dat"); },
       doserr::kAccessDenied},
      {"rename across drives", [&] { return d.Rename("OTHER.DAT", "D:\\O.DAT"); },
       doserr::kNotSameDevice},
      {"rename missing", [&] { return d.Rename("NONE.DAT", "N.DAT"); }, doserr::kFileNotFound},
      {"rename", [&] { return d.Rename("other.dat", "Moved.Dat"); }, doserr::kOk},
      {"delete", [&] { return d.Delete("C:\\VRN\\vrn.dat"); }, doserr::kOk},
      {"delete a device", [&] { return d.Delete("PRN"); }, doserr::kAccessDenied},
  };
  // By the end OLD has been made and removed, VRN.DAT deleted and OTHER.DAT renamed, so one file
  // is left. D: is listed as well, to show that the refused rename across drives left nothing
  // there.
  for (const Step& s : steps) EXPECT_EQ(s.run(), s.error) << s.what;
  EXPECT_EQ(Listing(Drive('C') / "VRN"), std::vector<std::string>{"MOVED.DAT"});
  EXPECT_EQ(ReadHost(Drive('C') / "VRN" / "MOVED.DAT"), "o");
  EXPECT_EQ(Listing(Drive('D')), std::vector<std::string>{"D.DAT"});
}

TEST_F(DosTest, ReportsFreeSpaceOfReadyDrives) {
  EXPECT_GT(dos().DiskFree(0), 0);   // the current drive
  EXPECT_GT(dos().DiskFree(3), 0);   // C:
  EXPECT_EQ(dos().DiskFree(2), -1);  // B: is not ready
  // Drives run from 1 for A: to 26 for Z:, so 27 is just past the end. A number out of range
  // answers -1, like a drive that is not ready, and not 0, which would mean a full disk.
  EXPECT_EQ(dos().DiskFree(27), -1);
  EXPECT_EQ(dos().DiskFree(-1), -1);
}

TEST_F(DosTest, SetDateShiftsTheDateForTheRestOfTheRun) {
  const DosDate start = dos().GetDate();
  EXPECT_EQ(start.year, 1990);
  EXPECT_EQ(start.month, 1);
  EXPECT_EQ(start.day, 8);
  EXPECT_EQ(start.day_of_week, 1);  // Monday

  struct Case {
    int year, month, day;
    bool accepted;
  };
  // The accepted years are 1980 to 2099: these cases lie just outside, and 1 January 1980 and 31
  // December 2099 are accepted further down. The others are days that do not exist, such as 29
  // February in 1991, which is no leap year.
  for (const Case& c : std::vector<Case>{{1979, 12, 31, false},
                                         {2100, 1, 1, false},
                                         {1991, 2, 29, false},
                                         {1990, 4, 31, false},
                                         {1990, 13, 1, false},
                                         {1990, 0, 1, false},
                                         {1990, 1, 0, false}}) {
    EXPECT_EQ(dos().SetDate(c.year, c.month, c.day), c.accepted) << c.year << c.month << c.day;
  }
  EXPECT_EQ(dos().GetDate().day, 8);  // refused dates change nothing

  ASSERT_TRUE(dos().SetDate(1991, 2, 28));
  DosDate d = dos().GetDate();
  EXPECT_EQ((std::vector<int>{d.year, d.month, d.day, d.day_of_week}),
            (std::vector<int>{1991, 2, 28, 4}));  // a Thursday
  // The set date is kept as a distance from the host's date. From 8 January 1990 to 28 February
  // 1991 it is 416 days, so when the host moves on to 9 January the program sees 1 March 1991. The
  // distance has to be applied to whole dates, not to the day number, for the month to turn.
  now_.day = 9;                                   // the host's clock passes midnight
  d = dos().GetDate();
  EXPECT_EQ((std::vector<int>{d.year, d.month, d.day, d.day_of_week}),
            (std::vector<int>{1991, 3, 1, 5}));
  const DosTime t = dos().GetTime();  // the time is the host's
  EXPECT_EQ((std::vector<int>{t.hour, t.minute, t.second, t.hundredths}),
            (std::vector<int>{9, 30, 15, 42}));

  for (const Case& c :
       std::vector<Case>{{1992, 2, 29, true}, {1980, 1, 1, true}, {2099, 12, 31, true}}) {
    // Each new date replaces the shift before it and is not added to it, so the dates come back
    // exactly although now_ has moved on and earlier shifts were set.
    ASSERT_TRUE(dos().SetDate(c.year, c.month, c.day));
    d = dos().GetDate();
    EXPECT_EQ((std::vector<int>{d.year, d.month, d.day}),
              (std::vector<int>{c.year, c.month, c.day}));
    EXPECT_EQ(d.day_of_week, DayOfWeek(c.year, c.month, c.day));
  }
  EXPECT_EQ(dos().VersionMajor(), 5);
  EXPECT_EQ(dos().VersionMinor(), 0);
}

TEST_F(DosTest, PrinterNamesOpenThePrinterAnywhere) {
  // A device name wins over everything around it: the directory NOSUCH does not exist and B: is
  // not ready, yet both names open the printer. An extension does not matter either.
  for (const char* name :
       {"PRN", "prn", "C:\\PRN.TXT", "Lpt1", "LPT1.DAT", "C:\\NOSUCH\\prn", "B:PRN"}) {
    SCOPED_TRACE(name);
    const int opens = printer_->opens;
    EXPECT_EQ(Put(name, std::string(name) + "\r\n", FileMode::kCreate), doserr::kOk);
    EXPECT_EQ(printer_->opens, opens + 1);
  }
  // The printer gathers the output of all the opens in order: "PRN" and "prn" take 5 characters
  // each with their line ends, and two more reach into the third name.
  EXPECT_EQ(printer_->output.substr(0, 12), "PRN\r\nprn\r\nC:");
  EXPECT_TRUE(Listing(Drive('C')).empty());

  // A printer that is not ready fails at Open, so the caller learns of it before it has written
  // anything.
  printer_->ready = false;
  EXPECT_EQ(dos().Open("PRN", FileMode::kCreate).error, doserr::kDriveNotReady);
  EXPECT_EQ(&dos().Printer(), printer_);

  ASSERT_EQ(Put("PRNX.TXT", "file"), doserr::kOk);  // not a device name
  EXPECT_EQ(ReadHost(Drive('C') / "PRNX.TXT"), "file");
}

TEST_F(DosTest, NulDiscardsAndReadsNothing) {
  for (const char* name : {"NUL", "nul.txt", "C:\\VRN\\NUL"}) {
    Dos::OpenResult r = dos().Open(name, FileMode::kCreate);
    ASSERT_EQ(r.error, doserr::kOk) << name;
    // A write reports all its bytes as taken, so a caller that compares counts sees no short
    // write, and a read gives 0 bytes with no error, as at the end of a file. The directory in the
    // third name does not exist, which does not matter for a device.
    std::size_t n = 0;
    EXPECT_EQ(r.file->Write(Bytes("gone"), &n), doserr::kOk);
    EXPECT_EQ(n, 4u);
    std::uint8_t b[4];
    EXPECT_EQ(r.file->Read(std::span(b, 4), &n), doserr::kOk);
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(r.file->Close(), doserr::kOk);
  }
  EXPECT_TRUE(Listing(Drive('C')).empty());
}

TEST_F(DosTest, DirectoryLockKeepsASecondDosOut) {
  fs::create_directories(Drive('C') / "VRN");
  // A second Dos over the same drives stands for another running program, though it lives in this
  // process. A kind of lock that belongs to the process, such as an fcntl record lock, would not
  // keep the two apart.
  Dos other(
      config_, [] { return LocalDateTime{}; }, nullptr);
  Dos::LockResult first = dos().LockDirectory("C:\\VRN");
  ASSERT_EQ(first.error, doserr::kOk);
  ASSERT_NE(first.lock, nullptr);
  EXPECT_EQ(other.LockDirectory("c:\\vrn").error, doserr::kAccessDenied);
  EXPECT_EQ(dos().LockDirectory("C:\\VRN").error, doserr::kAccessDenied);  // even the same one
  // Replacing a file inside does not loosen the lock.
  ASSERT_EQ(Put("C:\\VRN\\VRN.DAT", "data", FileMode::kReplace), doserr::kOk);
  // A replacement puts a different host file under the old name. Had the lock been held on VRN.DAT
  // itself, it would have stayed with the old file and this call would now succeed.
  EXPECT_EQ(other.LockDirectory("C:\\VRN").error, doserr::kAccessDenied);
  // The lock lasts as long as the object. In the next line the result is a temporary, so the lock
  // that call gains is released at the end of the statement.
  first.lock.reset();
  EXPECT_EQ(other.LockDirectory("C:\\VRN").error, doserr::kOk);
  EXPECT_EQ(dos().LockDirectory("C:\\NONE").error, doserr::kPathNotFound);
  EXPECT_EQ(dos().LockDirectory("B:\\").error, doserr::kDriveNotReady);
}

TEST_F(DosTest, DirectoryLockKeepsAnotherProcessOut) {
  fs::create_directories(Drive('C') / "VRN");
  int to_child[2], to_parent[2];
  ASSERT_EQ(::pipe(to_child), 0);
  ASSERT_EQ(::pipe(to_parent), 0);
  // Two pipes set the order of events: the child reports once it has tried the lock, and the
  // parent tries only after reading that byte. Without them the parent could ask first and get the
  // lock itself.
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The child takes the lock, says so, and holds it until told to go.
    Dos::LockResult held = dos().LockDirectory("C:\\VRN");
    // Sends 'E' when the lock was refused, so that the parent fails on a clear letter and does not
    // wait for a byte that never comes.
    const char state = held.error == doserr::kOk ? 'L' : 'E';
    char go = 0;
    if (::write(to_parent[1], &state, 1) != 1 || ::read(to_child[0], &go, 1) != 1) ::_exit(2);
    held.lock.reset();
    ::_exit(0);
  }
  char state = 0;
  ASSERT_EQ(::read(to_parent[0], &state, 1), 1);
  EXPECT_EQ(state, 'L');
  EXPECT_EQ(dos().LockDirectory("C:\\VRN").error, doserr::kAccessDenied);
  ASSERT_EQ(::write(to_child[1], "g", 1), 1);
  int status = 0;
  // The child has to be gone before the last attempt below; otherwise its lock might still be held
  // and the result would depend on timing.
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(dos().LockDirectory("C:\\VRN").error, doserr::kOk);
  for (int fd : {to_child[0], to_child[1], to_parent[0], to_parent[1]}) ::close(fd);
}

TEST_F(DosTest, ReplacementNamesCannotBeGuessed) {
  // Names an attacker (or a killed earlier run) could have taken beforehand do not block it.
  for (int pid : {static_cast<int>(::getpid()), 1}) {
    // Fills the names that a process id and a counter from 0 to 1000 would give. Opening the
    // replacement must still succeed, so its name cannot come from such a count.
    for (int n = 0; n < 1001; ++n) {
      WriteHost(Drive('C') / (".VRN.DAT.new-" + std::to_string(pid) + "-" + std::to_string(n)), "");
    }
  }
  std::set<std::string> names;
  for (int run = 0; run < 2; ++run) {
    Dos::OpenResult r = dos().Open("VRN.DAT", FileMode::kReplace);
    ASSERT_EQ(r.error, doserr::kOk);
    for (const std::string& name : Listing(Drive('C'))) {
      // Picks out the real replacement by length: 13 characters for ".VRN.DAT.new-" and 16 digits.
      // The names made above are shorter, since an id of at most 10 digits, a dash and a counter
      // of at most 4 come to 15.
      if (name.size() == 13 + 16) names.insert(name);
    }
    ASSERT_EQ(r.file->Close(), doserr::kOk);
  }
  EXPECT_EQ(names.size(), 2u);  // two runs, two different names of 16 random digits
}

TEST_F(DosTest, TheLockRemovesOnlyTheReplacementsOfTheFilesItIsGiven) {
  const fs::path data = Drive('C') / "VRN";
  const fs::path real = tmp_.path() / "elsewhere";
  const fs::path other = tmp_.path() / "other";
  fs::create_directories(data);
  fs::create_directories(real);
  fs::create_directories(other);
  // A leftover has the form dot, data file name, ".new-" and exactly 16 small hexadecimal digits.
  // The file name is compared without regard to case, so ".Vrn.Dat.new-" counts as VRN.DAT's.
  const std::vector<std::string> stale = {".VRN.DAT.new-00ff00ff00ff00ff",
                                          ".VRN_OLD.DAT.new-0123456789abcdef",
                                          ".Vrn.Dat.new-fedcba9876543210"};
  // Each of these misses the form in some way: 15 or 17 digits, capital digits, a process id with
  // a counter, no digits, or a file that is not in kDataFiles. Removing one would destroy
  // something that may be the user's own.
  const std::vector<std::string> kept = {
      "VRN.DAT", "NOTES.TXT", ".profile", ".VRN.DAT.old", ".new-1", ".VRN.DAT.new-", ".X.new-12zz",
      // Names that merely look like a replacement's.
      ".VRN.DAT.new-4242-0", ".notes.txt.new-2024-01-01", ".a.new-1",
      ".VRN.DAT.new-0123456789ABCDEF", ".VRN.DAT.new-0123456789abcde",
      ".VRN.DAT.new-0123456789abcdef0",
      // The replacement of a file the programs do not write.
      ".NOTES.TXT.new-0123456789abcdef"};
  for (const std::string& name : stale) WriteHost(data / name, "half");
  for (const std::string& name : kept) WriteHost(data / name, "keep");
  fs::create_directory(data / ".VRN.DAT.new-1111111111111111");  // only files are removed
  // One that another user made is not the user's to remove.
  const std::string foreign = ".VRN_OLD.DAT.new-2222222222222222";
  if (::geteuid() == 0) {
    WriteHost(data / foreign, "theirs");
    ASSERT_EQ(::chown((data / foreign).c_str(), kNobody, kNogroup), 0);
  }
  // A data file linked from elsewhere is replaced beside its real file: its leftovers are found
  // there, and only its.
  WriteHost(real / "cat.dat", "c");
  for (const char* name :
       {".cat.dat.new-3333333333333333", ".cat.dat.new-99-1", ".other.dat.new-3333333333333333"}) {
    WriteHost(real / name, "half");
  }
  // VRN_CAT.DAT is in kDataFiles, so the lock follows it and clears up beside the target, under
  // the target's name: ".cat.dat.new-" with 16 digits goes, while that of other.dat stays.
  fs::create_symlink(real / "cat.dat", data / "VRN_CAT.DAT");
  // A link of another name leads the lock nowhere.
  WriteHost(other / "x.dat", "x");
  WriteHost(other / ".x.dat.new-4444444444444444", "keep");
  // LINKED.DAT is not in kDataFiles, so its target's directory must be left alone: it gets neither
  // a clean-up nor a lock file.
  fs::create_symlink(other / "x.dat", data / "LINKED.DAT");

  Dos::LockResult lock = dos().LockDirectory("C:\\VRN", kDataFiles);
  ASSERT_EQ(lock.error, doserr::kOk);
  std::vector<std::string> expected = kept;
  for (const char* name :
       {".VRN.DAT.new-1111111111111111", "VRN_CAT.DAT", "LINKED.DAT", ".vrn.lock"}) {
    expected.push_back(name);
  }
  if (::geteuid() == 0) expected.push_back(foreign);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Listing(data), expected);
  // A lock file appears here too, because the directory of a linked data file is locked along with
  // the one that was asked for.
  EXPECT_EQ(Listing(real),
            (std::vector<std::string>{".cat.dat.new-99-1", ".other.dat.new-3333333333333333",
                                      ".vrn.lock", "cat.dat"}));
  EXPECT_EQ(Listing(other), (std::vector<std::string>{".x.dat.new-4444444444444444", "x.dat"}));
}

TEST_F(DosTest, TheLockCoversTheRealFileOfALinkedEventFile) {
  // Two data directories share one VRN.DAT: either way round, the second is kept out.
  for (const bool linked_first : {false, true}) {
    SCOPED_TRACE(linked_first);
    // The two rounds share one drive, so each uses directory names of its own and the second does
    // not meet the files of the first.
    const std::string a = linked_first ? "A1" : "A2", b = linked_first ? "B1" : "B2";
    fs::create_directories(Drive('C') / a);
    fs::create_directories(Drive('C') / b);
    WriteHost(Drive('C') / a / "VRN.DAT", "events");
    fs::create_symlink(Drive('C') / a / "VRN.DAT", Drive('C') / b / "VRN.DAT");
    Dos other(
        config_, [] { return LocalDateTime{}; }, nullptr);
    const std::string first = "C:\\" + (linked_first ? b : a);
    const std::string second = "C:\\" + (linked_first ? a : b);
    Dos::LockResult held = dos().LockDirectory(first, kDataFiles);
    ASSERT_EQ(held.error, doserr::kOk);
    // The two directories differ, so a lock on just the named one would let both programs in. In
    // the first round the holder has the plain file in A2 and the newcomer comes by the link in
    // B2; in the second round the roles are swapped.
    EXPECT_EQ(other.LockDirectory(second, kDataFiles).error, doserr::kAccessDenied);
    held.lock.reset();
    EXPECT_EQ(other.LockDirectory(second, kDataFiles).error, doserr::kOk);
  }
}

TEST_F(DosTest, TheLockIsAFileThatOnlyTheUserCanOpen) {
  const fs::path data = Drive('C') / "VRN";
  fs::create_directories(data);
  ::chmod(data.c_str(), 0755);  // others may read it, as a directory an earlier run made
  // Anyone who may read the directory can lock the directory itself: that keeps nobody out.
  const int dir_fd = ::open(data.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(dir_fd, 0);
  // This lock stays held through a descriptor of its own while the Dos takes its lock below. If
  // LockDirectory locked the directory itself, it would be refused here.
  ASSERT_EQ(::flock(dir_fd, LOCK_EX | LOCK_NB), 0);
  Dos::LockResult held = dos().LockDirectory("C:\\VRN", kDataFiles);
  EXPECT_EQ(held.error, doserr::kOk);
  ::close(dir_fd);
  struct stat lock {};
  ASSERT_EQ(::lstat((data / ".vrn.lock").c_str(), &lock), 0);
  EXPECT_TRUE(S_ISREG(lock.st_mode));
  // The mask 07777 takes in the special mode bits as well, so the mode is exactly read and write
  // for the owner. No one else can then open the file to hold a lock on it.
  EXPECT_EQ(lock.st_mode & 07777, 0600u);
  EXPECT_EQ(lock.st_uid, ::geteuid());
  held.lock.reset();

  if (::geteuid() != 0) GTEST_SKIP() << "the rest needs another user: run as root";
  ::chmod(tmp_.path().c_str(), 0755);
  // Another user can neither open the lock file nor keep the user out with it.
  EXPECT_EQ(AsNobody([&] { return ::open((data / ".vrn.lock").c_str(), O_RDONLY) < 0; }), 1);
  // Where that user may write nothing, no lock is needed and none is made.
  fs::create_directories(Drive('C') / "RO");
  // The child is nobody and RO belongs to root, so the call succeeds without making a lock file.
  // Refusing here would stop a user who can only read from opening the data at all.
  EXPECT_EQ(AsNobody([&] { return dos().LockDirectory("C:\\RO", kDataFiles).error == 0; }), 1);
  EXPECT_FALSE(fs::exists(Drive('C') / "RO" / ".vrn.lock"));
  // Root makes the lock file of another user's directory that user's, who can then use it.
  fs::create_directories(Drive('C') / "THEIRS");
  ASSERT_EQ(::chown((Drive('C') / "THEIRS").c_str(), kNobody, kNogroup), 0);
  // The result is a temporary, so root's lock is released again at the end of this statement. The
  // child at the end of the test could not take it otherwise.
  ASSERT_EQ(dos().LockDirectory("C:\\THEIRS", kDataFiles).error, doserr::kOk);
  struct stat theirs {};
  ASSERT_EQ(::lstat((Drive('C') / "THEIRS" / ".vrn.lock").c_str(), &theirs), 0);
  // The lock file is open to its owner alone. Had root kept it, the owner of THEIRS would be shut
  // out of a directory of their own from then on.
  EXPECT_EQ(theirs.st_uid, kNobody);
  EXPECT_EQ(AsNobody([&] { return dos().LockDirectory("C:\\THEIRS", kDataFiles).error == 0; }), 1);
}

TEST_F(DosTest, FollowsOnlyLinksTheUserCanTrust) {
  const bool root = ::geteuid() == 0;
  // C:\VRN\VRN.DAT leads to a file "old" elsewhere: VRN.DAT is a link (or a link to a link), or
  // C:\VRN is a link to the directory that holds VRN.DAT.
  enum class Layout { kFileLink, kChain, kDirectoryLink };
  struct Case {
    const char* name;
    Layout layout;
    bool nobodys_link;  // the link (the last of a chain) is nobody's
    mode_t dir_mode;    // of C:\VRN (0: as made)
    bool nobodys_dir;   // C:\VRN is nobody's
    bool nogroup_dir;   // C:\VRN's group is nogroup
    bool followed;
  };
  // Two things decide: who owns the link, and who else can write in the directory that holds it,
  // since that person could swap the link. Group write permission is accepted for the user's own
  // group, and refused for another. In a chain each link counts, so one foreign link in the middle
  // is enough to refuse.
  const std::vector<Case> cases = {
      {"the user's link in the user's directory", Layout::kFileLink, false, 0, false, false, true},
      {"a link another user owns", Layout::kFileLink, true, 0, false, false, false},
      {"the user's link in a directory others may write", Layout::kFileLink, false, 0777, false,
       false, false},
      {"the user's link in another user's directory", Layout::kFileLink, false, 0, true, false,
       false},
      {"the user's link in a directory only the user's own group may write", Layout::kFileLink,
       false, 0775, false, false, true},
      {"the user's link in a directory another group may write", Layout::kFileLink, false, 0775,
       false, true, false},
      {"the user's link to another user's link", Layout::kChain, true, 0, false, false, false},
      {"the user's link to a directory", Layout::kDirectoryLink, false, 0, false, false, true},
      {"another user's link to a directory", Layout::kDirectoryLink, true, 0, false, false, false},
  };
  for (const Case& c : cases) {
    // Another user's files, and a group of the user's own on Debian's terms, need root.
    if (!root && (c.nobodys_link || c.nobodys_dir || c.nogroup_dir || c.dir_mode == 0775)) continue;
    SCOPED_TRACE(c.name);
    TempDir tmp;
    DosConfig config;
    const fs::path drive = tmp.path() / "C";
    config.drives[2] = drive;
    config.start_directory = drive;
    const fs::path real_dir = tmp.path() / "real";
    // With a linked directory the last name is not a link, so the real file must itself be called
    // VRN.DAT to be found through C:\VRN.
    const fs::path real =
        real_dir / (c.layout == Layout::kDirectoryLink ? "VRN.DAT" : "events.dat");
    WriteHost(real, "old");
    fs::path link = drive / "VRN" / "VRN.DAT";
    if (c.layout == Layout::kDirectoryLink) {
      link = drive / "VRN";
      fs::create_directories(drive);
      fs::create_directory_symlink(real_dir, link);
    } else {
      fs::create_directories(drive / "VRN");
      if (c.layout == Layout::kChain) {
        const fs::path middle = tmp.path() / "mid" / "events.dat";
        fs::create_directories(middle.parent_path());
        fs::create_symlink(real, middle);
        fs::create_symlink(middle, link);
        link = middle;  // the link of the case is the one in the middle
      } else {
        fs::create_symlink(real, link);
      }
    }
    if (c.nobodys_link) {
      // lchown changes the link itself. A plain chown would follow it and give away the real file,
      // and the case would test something else.
      EXPECT_EQ(::lchown(link.c_str(), kNobody, kNogroup), 0);
    }
    if (c.dir_mode != 0) ::chmod((drive / "VRN").c_str(), c.dir_mode);
    if (c.nobodys_dir) {
      EXPECT_EQ(::chown((drive / "VRN").c_str(), kNobody, kNogroup), 0);
    }
    if (c.nogroup_dir) {
      // A user id of -1 leaves the owner as it is, so that this case differs from the user's own
      // group in the group alone.
      EXPECT_EQ(::chown((drive / "VRN").c_str(), static_cast<uid_t>(-1), kNogroup), 0);
    }
    Dos dos(
        config, [] { return LocalDateTime{}; }, nullptr);
    const int expected = c.followed ? doserr::kOk : doserr::kUntrustedLink;
    const bool directory_link = c.layout == Layout::kDirectoryLink;
    EXPECT_EQ(dos.Open("C:\\VRN\\VRN.DAT", FileMode::kRead).error, expected);
    Dos::OpenResult w = dos.Open("C:\\VRN\\VRN.DAT", FileMode::kReplace);
    EXPECT_EQ(w.error, expected);
    // A refused open gives no file, so the write takes place only in the cases that are followed.
    // That is what the "new" or "old" comparison below rests on.
    if (w.file) {
      std::size_t put = 0;
      EXPECT_EQ(w.file->Write(Bytes("new"), &put), doserr::kOk);
      EXPECT_EQ(w.file->Close(), doserr::kOk);
    }
    EXPECT_EQ(dos.Open("C:\\VRN\\VRN.DAT", FileMode::kReadWrite).error, expected);
    // A new file in C:\VRN does not pass through the file link, so a refused link beside it does
    // not matter. It fails only when C:\VRN itself is the link that is not followed.
    EXPECT_EQ(dos.Open("C:\\VRN\\NEW.DAT", FileMode::kCreate).error,
              directory_link ? expected : doserr::kOk);
    // Sets the read-only attribute and then takes it off again. The second call is needed for the
    // followed cases, as the Delete at the end would otherwise be refused with kAccessDenied.
    EXPECT_EQ(dos.SetAttr("C:\\VRN\\VRN.DAT", attr::kArchive | attr::kReadOnly), expected);
    EXPECT_EQ(dos.SetAttr("C:\\VRN\\VRN.DAT", attr::kArchive), expected);
    // A data file's link that is not followed does not make the lock fail; only a refused link in
    // the path of the directory itself does.
    EXPECT_EQ(dos.LockDirectory("C:\\VRN", kDataFiles).error,
              directory_link ? expected : doserr::kOk);
    EXPECT_EQ(ReadHost(real), c.followed ? "new" : "old");
    // A removal takes the link itself, or, through a directory's link, the file.
    EXPECT_EQ(dos.Delete("C:\\VRN\\VRN.DAT"), expected);
    // The real file disappears in one case: when C:\VRN is a followed link, so that VRN.DAT is the
    // file itself. Where VRN.DAT is the link, a removal takes the link and the data stays; a
    // refused removal takes nothing.
    EXPECT_EQ(fs::exists(real), !(c.followed && directory_link));
  }
}

TEST_F(DosTest, AReplaceTellsWhenTheFileHadOtherNames) {
  WriteHost(Drive('C') / "VRN.DAT", "old");
  fs::create_hard_link(Drive('C') / "VRN.DAT", Drive('D') / "COPY.DAT");
  // In the first round VRN.DAT shares its contents with COPY.DAT. The replacement is a new host
  // file, so the two names part: VRN.DAT is "new" and COPY.DAT stays "old". In the second round
  // VRN.DAT has just one name, and nothing is reported. The answer is known only after Close, when
  // the rename has been done.
  for (const bool linked : {true, false}) {
    Dos::OpenResult r = dos().Open("VRN.DAT", FileMode::kReplace);
    ASSERT_EQ(r.error, doserr::kOk);
    std::size_t n = 0;
    ASSERT_EQ(r.file->Write(Bytes("new"), &n), doserr::kOk);
    EXPECT_FALSE(r.file->LinksSplit());
    ASSERT_EQ(r.file->Close(), doserr::kOk);
    EXPECT_EQ(r.file->LinksSplit(), linked);
  }
  EXPECT_EQ(ReadHost(Drive('C') / "VRN.DAT"), "new");
  EXPECT_EQ(ReadHost(Drive('D') / "COPY.DAT"), "old");
}

TEST_F(DosTest, DirectoriesAreMadeForTheUserAlone) {
  ASSERT_EQ(dos().MkDir("C:\\VRN"), doserr::kOk);
  EXPECT_EQ(fs::status(Drive('C') / "VRN").permissions(), fs::perms::owner_all);
}

TEST_F(DosTest, ADirectoryFlushThatFailsAfterTheRenameIsNoFailedSave) {
  WriteHost(Drive('C') / "VRN.DAT", "old");
  // The hook is asked about a call and gives the error it shall fail with, or kOk to let it go
  // ahead. Here only the flush of the directory fails, which comes after the new file has taken
  // the old one's name.
  dos().SetFaultHook([](DosCall call, std::string_view) {
    return call == DosCall::kDirSync ? doserr::kGeneralFailure : doserr::kOk;
  });
  Dos::OpenResult r = dos().Open("VRN.DAT", FileMode::kReplace);
  ASSERT_EQ(r.error, doserr::kOk);
  std::size_t n = 0;
  ASSERT_EQ(r.file->Write(Bytes("new"), &n), doserr::kOk);
  EXPECT_FALSE(r.file->Unconfirmed());
  // Close still succeeds, because the new contents are already in place and an error would make
  // the caller believe that the old ones are. Unconfirmed tells separately that the change might
  // not outlast a crash.
  EXPECT_EQ(r.file->Close(), doserr::kOk);
  EXPECT_TRUE(r.file->Unconfirmed());
  EXPECT_EQ(ReadHost(Drive('C') / "VRN.DAT"), "new");
  EXPECT_EQ(Listing(Drive('C')), std::vector<std::string>{"VRN.DAT"});
}

TEST_F(DosTest, TheFaultHookFailsTheCallsItChooses) {
  WriteHost(Drive('C') / "VRN.DAT", "old");
  std::vector<std::pair<DosCall, std::string>> seen;
  DosCall failing = DosCall::kOpen;
  // The hook holds failing by reference, so assigning to it chooses the next call to fail without
  // setting a new hook. Calls of other kinds go through, and all are noted in seen.
  dos().SetFaultHook([&](DosCall call, std::string_view path) {
    seen.emplace_back(call, std::string(path));
    return call == failing ? doserr::kGeneralFailure : doserr::kOk;
  });
  EXPECT_EQ(dos().Open("VRN.DAT", FileMode::kRead).error, doserr::kGeneralFailure);
  failing = DosCall::kRead;
  Dos::OpenResult r = dos().Open("vrn.dat", FileMode::kRead);
  ASSERT_EQ(r.error, doserr::kOk);
  std::uint8_t buf[8];
  // Starts at a value the read cannot leave by chance: a failed read has to set the count to 0, or
  // a caller could take 9 bytes that were never read.
  std::size_t got = 9;
  EXPECT_EQ(r.file->Read(buf, &got), doserr::kGeneralFailure);
  EXPECT_EQ(got, 0u);
  failing = DosCall::kClose;
  // A replacement whose commit fails leaves the old file and no leftover.
  Dos::OpenResult w = dos().Open("VRN.DAT", FileMode::kReplace);
  ASSERT_EQ(w.error, doserr::kOk);
  std::size_t put = 0;
  ASSERT_EQ(w.file->Write(Bytes("new"), &put), doserr::kOk);
  EXPECT_EQ(w.file->Close(), doserr::kGeneralFailure);
  EXPECT_EQ(ReadHost(Drive('C') / "VRN.DAT"), "old");
  EXPECT_EQ(Listing(Drive('C')), std::vector<std::string>{"VRN.DAT"});
  for (DosCall call : {DosCall::kDelete, DosCall::kRename, DosCall::kMkDir, DosCall::kLock}) {
    failing = call;
    // Carries out the operation that belongs to the chosen call, so that each meets its own fault.
    // The check of VRN.DAT after the loop shows that neither the Delete nor the Rename had done
    // anything before failing.
    EXPECT_EQ(call == DosCall::kDelete   ? dos().Delete("VRN.DAT")
              : call == DosCall::kRename ? dos().Rename("VRN.DAT", "X.DAT")
              : call == DosCall::kMkDir  ? dos().MkDir("SUB")
                                         : dos().LockDirectory("C:\\").error,
              doserr::kGeneralFailure);
  }
  EXPECT_EQ(seen.front(), (std::pair<DosCall, std::string>{DosCall::kOpen, "VRN.DAT"}));
  // The hook refers to variables of this test, while the fixture's Dos lives on after the test's
  // body has ended. Taking it out also lets the last Open show that the faults left nothing
  // behind.
  dos().SetFaultHook(nullptr);
  EXPECT_EQ(ReadHost(Drive('C') / "VRN.DAT"), "old");
  EXPECT_EQ(dos().Open("VRN.DAT", FileMode::kRead).error, doserr::kOk);
}

TEST(DosError, MapsHostErrorsToDosCodes) {
  struct Case {
    int err;
    bool writing;
    int code;
  };
  // The flag matters for EACCES and EPERM: a refused read is kAccessDenied, a refused write
  // kWriteProtected. EROFS gives kWriteProtected either way. Errors with no DOS counterpart, such
  // as EINVAL and ENOMEM, end up as kGeneralFailure.
  const std::vector<Case> cases = {
      {0, false, doserr::kOk},
      {ENOENT, false, doserr::kFileNotFound},
      {ENOTDIR, false, doserr::kPathNotFound},
      {ENAMETOOLONG, true, doserr::kPathNotFound},
      {EMFILE, false, doserr::kTooManyOpenFiles},
      {ENFILE, true, doserr::kTooManyOpenFiles},
      {EACCES, false, doserr::kAccessDenied},
      {EACCES, true, doserr::kWriteProtected},
      {EPERM, false, doserr::kAccessDenied},
      {EPERM, true, doserr::kWriteProtected},
      {EROFS, false, doserr::kWriteProtected},
      {EROFS, true, doserr::kWriteProtected},
      {EISDIR, true, doserr::kAccessDenied},
      {EEXIST, true, doserr::kAccessDenied},
      {ENOTEMPTY, true, doserr::kAccessDenied},
      {EBADF, false, doserr::kInvalidHandle},
      {EXDEV, true, doserr::kNotSameDevice},
      {ENOSPC, true, doserr::kDiskWriteError},
      {EDQUOT, true, doserr::kDiskWriteError},
      {EFBIG, true, doserr::kDiskWriteError},
      {EIO, false, doserr::kGeneralFailure},
      {EIO, true, doserr::kGeneralFailure},
      {ENXIO, false, doserr::kDriveNotReady},
      {ENODEV, true, doserr::kDriveNotReady},
      {EINVAL, false, doserr::kGeneralFailure},
      {ENOMEM, true, doserr::kGeneralFailure},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(doserr::FromErrno(c.err, c.writing), c.code)
        << std::strerror(c.err) << (c.writing ? " writing" : " reading");
  }
}

}  // namespace
}  // namespace vrn::platform

namespace vrn::platform {
namespace {

TEST(ProgramFiles, OpenByPlainNameFromTheProgramDataDirectoryOnly) {
  const testkit::TempDir tmp;
  const std::filesystem::path& root = tmp.path();
  std::filesystem::create_directories(root / "share" / "sub");
  std::filesystem::create_directories(root / "C");
  std::ofstream(root / "share" / "Vrn_Hlp.Msg") << "help";
  std::ofstream(root / "share" / "sub" / "X.DAT") << "x";
  DosConfig config;
  config.drives[2] = root / "C";
  config.start_directory = root / "C";
  config.program_data = root / "share";
  Dos dos(
      config, [] { return LocalDateTime{}; }, std::make_unique<CapturePrinter>());
  struct Case {
    const char* name;
    bool found;
  };
  // Only a plain name is accepted. "sub\\X.DAT" does exist on the host but is a path, and "sub"
  // exists but is a directory. All the refusals give kFileNotFound, so a caller has one error to
  // handle when a program file is not there.
  for (const Case& c :
       {Case{"VRN_HLP.MSG", true}, Case{"vrn_hlp.msg", true}, Case{"sub\\X.DAT", false},
        Case{"..", false}, Case{"C:VRN.DAT", false}, Case{"MISSING", false}, Case{"sub", false}}) {
    Dos::OpenResult r = dos.OpenProgramFile(c.name);
    EXPECT_EQ(r.file != nullptr, c.found) << c.name;
    if (!c.found) {
      EXPECT_EQ(r.error, doserr::kFileNotFound) << c.name;
    }
  }
  Dos::OpenResult r = dos.OpenProgramFile("VRN_HLP.MSG");
  ASSERT_TRUE(r.file);
  std::array<std::uint8_t, 8> buf{};
  std::size_t got = 0;
  EXPECT_EQ(r.file->Read(buf, &got), 0);
  // The buffer has room for 8 bytes and the file holds the 4 of "help", so the count and not the
  // buffer's size says how much was read.
  EXPECT_EQ(got, 4u);
  std::size_t put = 0;
  EXPECT_NE(r.file->Write(std::span<const std::uint8_t>(buf.data(), 1), &put), 0);  // read only
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace vrn::platform
