// The programs as built, run the way scripts, cron and package tools run them: without a
// terminal, with keys from a pipe or a file, output to a file, and the information options.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "core/event_table.h"
#include "testkit/event_builder.h"
#include "testkit/host.h"
#include "testkit/vrn_data.h"
#include "tmux_session.h"

namespace vrn::e2e {
namespace {

namespace fs = std::filesystem;
using testkit::ReadHost;
using testkit::WriteHost;

struct Outcome {
  int code = -1;
  std::string out;
  std::string err;
};

// Every file below a directory with its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    files[fs::relative(entry.path(), dir).string()] =
        entry.is_regular_file() ? ReadHost(entry.path()) : "<dir>";
  }
  return files;
}

class ScriptsE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    if (Missing("faketime")) GTEST_SKIP() << "faketime is not installed";
    fs::create_directories(start_);
  }

  // Monday 8 January 1990: two events today and (with_past) a weekly one last week that rolls
  // forward, with a " You missed," line and its key.
  void WriteData(bool with_past = true) {
    std::vector<vrn::EventRecord> events = {testkit::EventOn(19900108, "Dentist").Unpadded(),
                                            testkit::EventOn(19900108, "Staff meeting").Unpadded()};
    if (with_past) {
      events.push_back(testkit::EventOn(19900101, "Choir practice").Unpadded().Repeats('W'));
    }
    WriteHost(data_ / "VRN.DAT", testkit::EventFile(events));
    WriteHost(data_ / "VRN_CAT.DAT", testkit::DefaultCategoryFile());
    WriteHost(data_ / "VRN_COL.DAT", testkit::DefaultColourFile());
  }

  // Runs a program with its arguments in the start directory, with drive C: in the temporary
  // directory, on 8 January 1990, its output and error output in files; a run gets 20 seconds.
  // feed is a pipe in front of it ("printf 'y' |") or nothing; keys_file, when not empty, is
  // its standard input (otherwise the pipe's, or /dev/null). prefix goes before all.
  Outcome Shell(const std::string& command, const std::string& feed,
                const std::string& keys_file = "", const std::string& prefix = "") {
    const fs::path out = root_ / "stdout.txt";
    const fs::path err = root_ / "stderr.txt";
    std::string input;
    if (!keys_file.empty()) {
      input = " <" + Quote(keys_file);
    } else if (feed.empty()) {
      input = " </dev/null";
    }
    const std::string run_it = prefix + " env VRN_DRIVE_C=" + Quote((root_ / "C").string()) +
                               " VRN_PRINTER=" + Quote((root_ / "printer.txt").string()) + " " +
                               AtFixedTime("1990-01-08 08:00:00") + "timeout 20 " + command + input;
    // Behind a pipe the program starts once the keys are in it, so that they are typed ahead of
    // every question (as they are when a script is slower to start than its feed).
    const std::string piped = feed.empty() ? run_it : feed + " { sleep 0.3; " + run_it + "; }";
    const std::string line = "cd " + Quote(start_.string()) + " && " + piped + " >" +
                             Quote(out.string()) + " 2>" + Quote(err.string());
    Outcome run;
    const int status = std::system(line.c_str());
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadHost(out);
    run.err = ReadHost(err);
    return run;
  }

  testkit::TempDir tmp_{"vrn-e2e-scripts"};
  fs::path root_ = tmp_.path();
  fs::path data_ = root_ / "C" / "VRN";
  fs::path start_ = root_ / "home";
};

TEST_F(ScriptsE2e, HelpAndVersionAnswerOnStandardOutputAndLeaveTheDataAsTheyWere) {
  WriteData();
  struct Case {
    const char* program;
    const char* option;
    const char* answer;
  };
  const std::vector<Case> cases = {
      {VRN_PROGRAM, "--help", "Usage: vrn "},
      {VRN_PROGRAM, "-h", "Usage: vrn "},
      {VRN_PROGRAM, "--version", "vrn (Varnel) "},
      {VRN_INSTALL_PROGRAM, "--help", "Usage: vrn-install"},
      {VRN_INSTALL_PROGRAM, "--version", "vrn-install (Varnel) "},
      {VRNDAT_PROGRAM, "--help", "Usage: vrndat--"},
      {VRNDAT_PROGRAM, "--version", "vrndat-- (Varnel) "},
      {VRNDAT90_PROGRAM, "--help", "Usage: vrndat90"},
      {VRNDAT90_PROGRAM, "--version", "vrndat90 (Varnel) "},
  };
  for (const bool in_data_directory : {false, true}) {
    if (in_data_directory) start_ = data_;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.program) + " " + c.option);
      const auto before = Snapshot(root_ / "C");
      const Outcome run = Shell(Quote(c.program) + " " + c.option, "");
      EXPECT_EQ(run.code, 0) << run.err;
      EXPECT_EQ(run.out.find(c.answer), 0u) << run.out;
      EXPECT_EQ(Snapshot(root_ / "C"), before);
      if (std::string(c.option) != "--version") {
        EXPECT_NE(run.out.find("Exit codes:"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("VRN_DRIVE_C"), std::string::npos) << run.out;
      }
    }
  }
}

TEST_F(ScriptsE2e, KeysFromAPipeAnswerThePrintQuestion) {
  WriteData(false);
  const Outcome run = Shell(Quote(VRN_PROGRAM) + " -r", "printf 'y' |");
  EXPECT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("(Y/N) Yes"), std::string::npos) << run.out;
  EXPECT_NE(ReadHost(root_ / "printer.txt").find("Dentist"), std::string::npos) << run.out;
}

TEST_F(ScriptsE2e, AKeyFileDrivesTheEventSectionToItsEnd) {
  WriteData();
  // Alt-E (Esc e) asks whether to end; No, then Alt-E and Yes. Were a key thrown away, the run
  // would go on to the keys of the input's end and take far longer.
  WriteHost(root_ / "keys",
            "\x1b"
            "en\x1b"
            "ey");
  const auto started = std::chrono::steady_clock::now();
  const Outcome run = Shell(Quote(VRN_PROGRAM) + " -e", "", (root_ / "keys").string());
  EXPECT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(8));
  // The rolled-forward event was saved.
  const std::string saved = ReadHost(data_ / "VRN.DAT");
  ASSERT_EQ(saved.size(), vrn::EventTable::kSize);
  vrn::EventTable after;
  after.DecodeFrom(std::span(reinterpret_cast<const std::uint8_t*>(saved.data()), saved.size()));
  ASSERT_EQ(after.Count, 3);
  EXPECT_EQ(after.Slot(3).Date, 19900108u);
}

// Keys that add "Scripted" today in category MSC, answering Yes to the question about the other
// events of the day.
constexpr char kAddScripted[] = "printf 'aScripted\\r\\rmsc\\ry' |";

// The end of the keys ends the Event section at once, as Yes to its exit question does: what the
// keys did is saved, and a line says why it ended.
TEST_F(ScriptsE2e, TheEventSectionEndsWithItsKeysAndSavesWhatTheyDid) {
  struct Case {
    const char* name;
    const char* feed;
    std::vector<std::string> saved;
  };
  const std::vector<Case> cases = {
      {"keys that add an event", kAddScripted, {"Dentist", "Scripted", "Staff meeting"}},
      {"no keys at all", "", {"Dentist", "Staff meeting"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteData(false);
    const auto started = std::chrono::steady_clock::now();
    const Outcome run = Shell(Quote(VRN_PROGRAM) + " -e", c.feed);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(8));
    EXPECT_EQ(run.code, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("End of input: Exit VRN answered Yes.\n"), std::string::npos) << run.out;
    EXPECT_EQ(testkit::EventFileDescriptions(ReadHost(data_ / "VRN.DAT")), c.saved);
  }
}

// A disk that fills (here a limit on the size of the files the program writes) refuses the new
// VRN.DAT: the failure is on standard error and no line says the event was added; VRN.DAT stays
// as it was.
TEST_F(ScriptsE2e, ADiskThatFillsIsReportedAndNoSuccessIsClaimed) {
  struct Case {
    const char* name;
    std::string command;
    const char* feed;
    int code;
    const char* error;
  };
  const std::vector<Case> cases = {
      {"Quick Add", Quote(VRN_PROGRAM) + " 1-9-1990 MSC 1 Party", "", 101,
       "Runtime error 101: Disk write error.\n"},
      {"the Event section", Quote(VRN_PROGRAM) + " -e", kAddScripted, 1,
       "Can't save file VRN.DAT! Disk write error: is the disk full?\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteData(false);
    const std::string before = ReadHost(data_ / "VRN.DAT");
    // Writes beyond 20 KB fail as a full disk does (EFBIG, the signal for it ignored).
    const Outcome run = Shell(c.command, c.feed, "", "ulimit -f 40; trap '' XFSZ;");
    EXPECT_EQ(run.code, c.code) << run.out << run.err;
    EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("Event added."), std::string::npos) << run.out;
    EXPECT_EQ(ReadHost(data_ / "VRN.DAT"), before);
  }
}

// A printer file that nobody reads (a FIFO without a reader) is not ready after a moment, and
// the end of the keys answers its question.
TEST_F(ScriptsE2e, APrinterThatNeverOpensIsNotReadyAfterAMoment) {
  WriteData(false);
  ASSERT_EQ(::mkfifo((root_ / "printer.txt").c_str(), 0600), 0);
  const auto started = std::chrono::steady_clock::now();
  const Outcome run = Shell(Quote(VRN_PROGRAM) + " -r", "printf 'y' |");
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(8));
  EXPECT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_NE(run.out.find(" Printer is not ready, Abort or Retry"), std::string::npos) << run.out;
}

TEST_F(ScriptsE2e, MessagesReachPlainOutputAndAFailedSaveIsNoSuccess) {
  struct Case {
    const char* name;
    std::string vrn_dat;  // empty: as WriteData makes it
    bool read_only;
    const char* message;
    int code;
  };
  const std::vector<Case> cases = {
      {"read-only data directory", "", true, "Disk is write protected!", 1},
      {"damaged VRN.DAT", "not an event file", false, "VRN.DAT is incompatible.  Program halting!",
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteData();
    if (!c.vrn_dat.empty()) WriteHost(data_ / "VRN.DAT", c.vrn_dat);
    std::string prefix;
    std::string program = VRN_PROGRAM;
    if (c.read_only) {
      fs::permissions(data_,
                      fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                      fs::perm_options::remove);
      // The super-user writes anywhere: the run goes as nobody, who may read and not write.
      if (::geteuid() == 0) {
        if (!Have("setpriv")) GTEST_SKIP() << "setpriv is not installed";
        fs::permissions(root_, fs::perms::others_read | fs::perms::others_exec,
                        fs::perm_options::add);
        prefix = "setpriv --reuid=65534 --regid=65534 --clear-groups";
        // The build may lie where nobody cannot reach it (a checkout in a private directory): a
        // copy of the program here can be run.
        const fs::path copy = root_ / "vrn";
        fs::copy_file(VRN_PROGRAM, copy, fs::copy_options::overwrite_existing);
        fs::permissions(copy, fs::perms::others_read | fs::perms::others_exec,
                        fs::perm_options::add);
        program = copy.string();
        // nobody writes the output files.
        fs::permissions(root_, fs::perms::others_write, fs::perm_options::add);
      }
    }
    const Outcome run = Shell(Quote(program) + " -r", "", "", prefix);
    if (c.read_only) {
      fs::permissions(data_, fs::perms::owner_write, fs::perm_options::add);
      fs::permissions(root_, fs::perms::others_write, fs::perm_options::remove);
    }
    EXPECT_EQ(run.code, c.code) << run.out << run.err;
    EXPECT_NE(run.out.find(std::string(c.message) + "\n"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find(std::string(c.message) + "\n"), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find('\x1b'), std::string::npos) << run.out;
  }
}

TEST_F(ScriptsE2e, OnAFreshDriveCTheFilesAreMadeInCVrnOnlyOnceTheUserAgrees) {
  const Outcome refused = Shell(Quote(VRN_PROGRAM) + " -r", "printf 'n' |");
  EXPECT_EQ(refused.code, 0) << refused.out << refused.err;
  EXPECT_NE(refused.out.find("VRN.DAT file is missing."), std::string::npos) << refused.out;
  EXPECT_FALSE(fs::exists(root_ / "C"));
  EXPECT_TRUE(fs::is_empty(start_));

  const Outcome agreed = Shell(Quote(VRN_PROGRAM) + " -r", "printf 'yyy' |");
  EXPECT_EQ(agreed.code, 0) << agreed.out << agreed.err;
  for (const char* name : {"VRN.DAT", "VRN_COL.DAT", "VRN_CAT.DAT"}) {
    EXPECT_TRUE(fs::exists(data_ / name)) << name;
  }
  EXPECT_TRUE(fs::is_empty(start_));
  // A calendar is personal: the directories made for it are the user's alone.
  for (const fs::path& dir : {root_ / "C", data_}) {
    EXPECT_EQ(fs::status(dir).permissions(), fs::perms::owner_all) << dir;
  }

  // The next run, from anywhere, finds them and asks nothing.
  const Outcome again = Shell(Quote(VRN_PROGRAM) + " -r", "");
  EXPECT_EQ(again.out.find("missing"), std::string::npos) << again.out;
  EXPECT_NE(again.out.find("Today is Monday 1-8-1990"), std::string::npos) << again.out;
}

TEST_F(ScriptsE2e, WithoutADriveCTheRunSaysWhereTheFilesGo) {
  WriteHost(root_ / "C", "VRN_DRIVE_C names this file, no directory");
  const Outcome run = Shell(Quote(VRN_PROGRAM) + " -r", "printf 'yyy' |");
  EXPECT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("Drive C: is not ready: the data files are created in\n" +
                         start_.string() + "\n"),
            std::string::npos)
      << run.out;
  for (const char* name : {"VRN.DAT", "VRN_COL.DAT", "VRN_CAT.DAT"}) {
    EXPECT_TRUE(fs::exists(start_ / name)) << name;
  }
}

// Another program holds the data directory (a Reminder section waiting for its answers): every
// program that would write the event file refuses with a line on standard output and standard
// error, and with the exit status that a script can tell from success. Quick Add waits a little
// first.
TEST_F(ScriptsE2e, ADataDirectoryInUseIsARefusalAScriptCanTell) {
  WriteData(false);
  const fs::path holder_ended = root_ / "holder.end";
  const std::string holder = "cd " + Quote(start_.string()) +
                             " && { sleep 6 | env VRN_DRIVE_C=" + Quote((root_ / "C").string()) +
                             " " + AtFixedTime("1990-01-08 08:00:00") + Quote(VRN_PROGRAM) +
                             " -r >" + Quote((root_ / "holder.txt").string()) + " 2>&1; touch " +
                             Quote(holder_ended.string()) + "; } >/dev/null 2>&1 &";
  ASSERT_EQ(std::system(holder.c_str()), 0);
  // It has written today's agenda and waits for the answer to the print question.
  const auto waiting = [&] { return fs::exists(data_ / "TODAY.PRT"); };
  for (int i = 0; i < 250 && !waiting(); ++i) ::usleep(20000);
  ASSERT_TRUE(waiting()) << ReadHost(root_ / "holder.txt");
  const std::string before = ReadHost(data_ / "VRN.DAT");

  const std::string in_use = "VRN.DAT is in use by another program.  Program halting!\n";
  for (const std::string& command :
       {Quote(VRN_PROGRAM) + " -r", Quote(VRN_PROGRAM) + " 1-9-1990 HOL 7 Party",
        Quote(VRNDAT_PROGRAM), Quote(VRNDAT90_PROGRAM)}) {
    SCOPED_TRACE(command);
    const Outcome run = Shell(command, "");
    EXPECT_EQ(run.code, 75) << run.out << run.err;
    EXPECT_NE(run.out.find(in_use), std::string::npos) << run.out;
    EXPECT_EQ(run.err, in_use);
  }
  EXPECT_EQ(ReadHost(data_ / "VRN.DAT"), before);
  // The holder ends at the end of its input.
  for (int i = 0; i < 750 && !fs::exists(holder_ended); ++i) ::usleep(20000);
  EXPECT_TRUE(fs::exists(holder_ended));
}

// Into a file the holiday adders write their lines at once: nobody reads them as they come.
TEST_F(ScriptsE2e, TheHolidayAddersDoNotPauseWithoutATerminal) {
  struct Case {
    const char* program;
    const char* first_line;
    std::size_t lines;
  };
  const std::vector<Case> cases = {
      {VRNDAT_PROGRAM, "Adding ... New Year's Day\n", 24},
      {VRNDAT90_PROGRAM, "Adding ... Washington's birthday (observed)\n", 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    WriteData(false);
    const auto started = std::chrono::steady_clock::now();
    const Outcome run = Shell(Quote(c.program), "");
    // On a screen the lines take 400 ms each.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(4));
    EXPECT_EQ(run.code, 0) << run.out << run.err;
    EXPECT_TRUE(run.out.starts_with(c.first_line)) << run.out;
    EXPECT_EQ(static_cast<std::size_t>(std::count(run.out.begin(), run.out.end(), '\n')), c.lines)
        << run.out;
  }
}

// A description with an escape sequence, a bell and a line break, planted in the event file: the
// report shows their glyphs on one line each, and TODAY.PRT and the printer get "?" for them.
TEST_F(ScriptsE2e, TextFromTheDataFilesSteersNothing) {
  WriteHost(
      data_ / "VRN.DAT",
      testkit::EventFile({testkit::EventOn(19900108, "\x1B]0;pwned\x07\x1B[2J evil").Unpadded(),
                          testkit::EventOn(19900108, "line one\r\nforged line").Unpadded()}));
  WriteHost(data_ / "VRN_CAT.DAT", testkit::DefaultCategoryFile());
  WriteHost(data_ / "VRN_COL.DAT", testkit::DefaultColourFile());
  const Outcome run = Shell(Quote(VRN_PROGRAM) + " -r", "printf y |");
  EXPECT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("\n Today is ←]0;pwned•←[2J evil\n Today is line one♪◙forged line\n"),
            std::string::npos)
      << run.out;
  const std::string agenda = " ?]0;pwned??[2J evil\r\n line one??forged line\r\n";
  EXPECT_NE(ReadHost(data_ / "TODAY.PRT").find(agenda), std::string::npos);
  EXPECT_NE(ReadHost(root_ / "printer.txt").find(agenda), std::string::npos);
  for (const std::string& text :
       {run.out, ReadHost(data_ / "TODAY.PRT"), ReadHost(root_ / "printer.txt")}) {
    EXPECT_EQ(text.find('\x1B'), std::string::npos) << text;
    EXPECT_EQ(text.find('\a'), std::string::npos) << text;
  }
  EXPECT_EQ(run.out.find('\r'), std::string::npos) << run.out;
}

}  // namespace
}  // namespace vrn::e2e
