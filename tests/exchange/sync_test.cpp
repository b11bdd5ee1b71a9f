// vrn-ics sync on the test PC with a vdir in a directory of the user's: what each side's changes
// do to the other, what is no change, what is left alone, the conflicts, and what a failure at
// any step leaves for the next sync.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "apps/spine.h"
#include "command_fixture.h"
#include "core/store.h"
#include "core/sync_state_file.h"
#include "testkit/event_builder.h"
#include "testkit/faults.h"

namespace vrn::exchange_test {
namespace {

namespace fs = std::filesystem;
using platform::DosCall;
using testkit::EventOn;

constexpr std::string_view kState = "C:\\VRN\\VRN_SYN.DAT";

// Monday 8 January 1990: the Standup starts on a Saturday, off its rule (two files).
const std::vector<EventRecord> kEvents = {
    EventOn(19900110, "Dentist").Notice(3),
    EventOn(19900113, "9:30 Standup").Repeats('5').At(930),
    EventOn(19900115, "Choir").Repeats('W').Category("HOL"),
};

class SyncTest : public CommandFixture {
 protected:
  SyncTest() { fs::create_directories(Vdir()); }

  std::string Vdir() const { return UserFile("vdir"); }
  int Sync(std::vector<std::string> more = {}) {
    std::vector<std::string> args = {"sync", Vdir()};
    args.insert(args.end(), more.begin(), more.end());
    return Run(args);
  }
  // The vdir's files by name, with their bytes.
  std::map<std::string, std::string> Files() const {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(Vdir())) {
      files[e.path().filename().string()] = testkit::ReadHost(e.path());
    }
    return files;
  }
  // The name of the one file whose text holds the text.
  std::string FileWith(std::string_view text) const {
    std::string found;
    for (const auto& [name, bytes] : Files()) {
      if (bytes.find(text) != std::string::npos && name.find("-first") == std::string::npos) {
        EXPECT_EQ(found, "") << "two files hold " << text;
        found = name;
      }
    }
    return found;
  }
  fs::path VdirFile(std::string_view name) const { return fs::path(Vdir()) / name; }
  void WriteVdir(std::string_view name, const std::string& text) const {
    testkit::WriteHost(VdirFile(name), text);
  }
  // The descriptions of the calendar's events, in its order.
  std::vector<std::string> Descriptions() const {
    std::vector<std::string> out;
    for (const EventRecord& e : Events()) {
      std::string text = e.Description.Text();
      out.push_back(text.substr(0, text.find_last_not_of(' ') + 1));
    }
    return out;
  }
  bool Said(std::string_view line) const { return out_.find(line) != std::string::npos; }
  // vrn -r on a later day: the roll-forward and the notices of the reminder.
  void RunReminderOn(int year, int month, int day) {
    ASSERT_TRUE(pc_.dos().SetDate(year, month, day));
    pc_.Type("<Enter>N<Enter>");
    ASSERT_EQ(RunVrn(pc_.machine(), {"-r"}), 0);
  }
};

std::string RemoteEvent(std::string_view uid, const std::vector<std::string>& lines) {
  return Calendar(Vevent(lines, uid));
}

TEST_F(SyncTest, FirstSyncWritesEveryEventAndTheNextReadsNothing) {
  WriteEvents(kEvents);
  ASSERT_EQ(Sync(), 0) << err_;
  const std::map<std::string, std::string> files = Files();
  // One file for each UID, the Standup's Saturday one of its own.
  ASSERT_EQ(files.size(), 4u);
  for (const std::string& uid : Uids()) {
    ASSERT_EQ(files.count(uid + ".ics"), 1u) << uid;
    EXPECT_EQ(files.at(uid + ".ics").find("UID:" + uid + "\r\n") != std::string::npos, true);
  }
  EXPECT_EQ(files.count(Uids()[1] + "-first.ics"), 1u);
  EXPECT_TRUE(
      Said("0 added, 0 changed, 0 deleted in the calendar; 3 added, 0 changed, 0 "
           "deleted in " +
           Vdir() + "; 0 conflicts, 0 files left alone\n"));
  EXPECT_TRUE(Said("vdir: added " + Uids()[0] + ".ics (\"Dentist\")\n"));

  // Nothing changed: no file is opened, none written.
  const std::string state = pc_.ReadFile(kState);
  const auto state_time = fs::last_write_time(pc_.Host(kState));
  testkit::Faults faults(pc_.dos());
  ASSERT_EQ(Sync(), 0) << err_;
  for (const auto& [name, bytes] : files) {
    EXPECT_EQ(faults.Calls(DosCall::kOpen, name), 0) << name;
  }
  EXPECT_EQ(Files(), files);
  EXPECT_EQ(fs::last_write_time(pc_.Host(kState)), state_time);
  EXPECT_EQ(pc_.ReadFile(kState), state);
  EXPECT_EQ(out_,
            "0 added, 0 changed, 0 deleted in the calendar; 0 added, 0 changed, 0 deleted in " +
                Vdir() + "; 0 conflicts, 0 files left alone\n");
}

TEST_F(SyncTest, TheVdirsChangesComeIntoTheCalendar) {
  WriteEvents(kEvents);
  ASSERT_EQ(Sync(), 0);
  const std::string choir = FileWith("SUMMARY:Choir");
  std::string text = testkit::ReadHost(VdirFile(choir));
  text.replace(text.find("SUMMARY:Choir"), 13, "SUMMARY:Choir rehearsal");
  WriteVdir(choir, text);
  fs::remove(VdirFile(FileWith("SUMMARY:Dentist")));
  WriteVdir("zoned.ics", RemoteEvent("zoned@x", {"DTSTART;TZID=UTC:19900120T080000", "SUMMARY:Call",
                                                 "CATEGORIES:HOL"}));
  ASSERT_EQ(Sync(), 0) << err_;
  EXPECT_TRUE(Said("calendar: changed \"Choir rehearsal\" (" + choir + ")\n")) << out_;
  EXPECT_TRUE(Said("calendar: added \"Call\" (zoned.ics)\n")) << out_;
  EXPECT_TRUE(Said("calendar: deleted \"Dentist\" (")) << out_;
  EXPECT_TRUE(Said("1 added, 1 changed, 1 deleted in the calendar; 0 added")) << out_;
  EXPECT_EQ(Descriptions(),
            (std::vector<std::string>{"9:30 Standup", "Choir rehearsal", "0900 Call"}));
  // The changed event keeps its UID; nothing is written back to the vdir.
  const std::map<std::string, std::string> files = Files();
  ASSERT_EQ(Sync(), 0);
  EXPECT_EQ(Files(), files);
  EXPECT_TRUE(
      Said("0 added, 0 changed, 0 deleted in the calendar; 0 added, 0 changed, 0 "
           "deleted"));
  ASSERT_EQ(Run({"export", "-"}), 0);
  EXPECT_NE(out_.find("UID:" + choir.substr(0, choir.size() - 4) + "\r\n"), std::string::npos);
}

// A file edited in place to the same size keeps its name, size and inode: its time alone tells.
TEST_F(SyncTest, AFileEditedInPlaceToTheSameSizeIsRead) {
  WriteEvents(kEvents);
  ASSERT_EQ(Sync(), 0) << err_;
  const std::string choir = FileWith("SUMMARY:Choir");
  const fs::path path = VdirFile(choir);
  std::string text = testkit::ReadHost(path);
  text.replace(text.find("SUMMARY:Choir"), 13, "SUMMARY:Chair");
  const auto time = fs::last_write_time(path);
  WriteVdir(choir, text);
  fs::last_write_time(path, time + std::chrono::seconds(2));
  ASSERT_EQ(Sync(), 0) << err_;
  EXPECT_TRUE(Said("calendar: changed \"Chair\" (" + choir + ")\n")) << out_;
}

TEST_F(SyncTest, TheCalendarsChangesGoToTheVdir) {
  WriteEvents(kEvents);
  ASSERT_EQ(Sync(), 0);
  const std::string dentist = FileWith("SUMMARY:Dentist");
  const std::string standup = FileWith("SUMMARY:9:30 Standup");
  // The Dentist deleted, the Standup edited (a new event to the identities), one added.
  WriteEvents({EventOn(19900113, "9:30 Standup!").Repeats('5').At(930),
               EventOn(19900115, "Choir").Repeats('W').Category("HOL"),
               EventOn(19900220, "Party")});
  ASSERT_EQ(Sync(), 0) << err_;
  EXPECT_TRUE(Said("vdir: deleted " + dentist + " (\"Dentist\" was deleted in the calendar)\n"));
  EXPECT_TRUE(Said("0 added, 0 changed, 0 deleted in the calendar; 2 added, 0 changed, 2 deleted"));
  const std::map<std::string, std::string> files = Files();
  EXPECT_EQ(files.count(dentist), 0u);
  EXPECT_EQ(files.count(standup), 0u);
  EXPECT_EQ(files.count(standup.substr(0, standup.size() - 4) + "-first.ics"), 0u);
  EXPECT_EQ(files.size(), 4u);  // the Choir, the Party, the new Standup and its first date
  EXPECT_NE(FileWith("SUMMARY:Party"), "");
  EXPECT_NE(FileWith("SUMMARY:9:30 Standup!"), "");
}

// The start-up moves the events on and archives the one that passed; the reminder marks the
// notice it gave. None of it is a change: no file is written, the one that passed stays.
TEST_F(SyncTest, ARollForwardTheNoticeMarkAndAPassedEventAreNoChange) {
  WriteEvents({EventOn(19900110, "Dentist").Notice(3),
               EventOn(19900115, "Choir").Repeats('W').Notice(2),
               EventOn(19900131, "Pay day").Repeats('M')});
  ASSERT_EQ(Sync(), 0);
  const std::map<std::string, std::string> files = Files();
  std::map<std::string, fs::file_time_type> times;
  for (const auto& [name, bytes] : files) times[name] = fs::last_write_time(VdirFile(name));
  RunReminderOn(1990, 1, 22);  // the Dentist archived, the Choir moved on to today, noticed
  ASSERT_EQ(Events().size(), 2u);
  ASSERT_GE(Events()[0].NotifyDays, 30);
  ASSERT_EQ(Sync(), 0) << err_;
  EXPECT_EQ(out_,
            "0 added, 0 changed, 0 deleted in the calendar; 0 added, 0 changed, 0 deleted in " +
                Vdir() + "; 0 conflicts, 0 files left alone\n");
  EXPECT_EQ(Files(), files);
  for (const auto& [name, time] : times) EXPECT_EQ(fs::last_write_time(VdirFile(name)), time);
  // Still so at the next sync; and the Dentist's file, deleted in the vdir later, takes nothing
  // from the calendar.
  ASSERT_EQ(Sync(), 0);
  EXPECT_EQ(Files(), files);
  fs::remove(VdirFile(FileWith("SUMMARY:Dentist")));
  ASSERT_EQ(Sync(), 0);
  EXPECT_EQ(Descriptions(), (std::vector<std::string>{"Choir", "Pay day"}));
}

// A file the calendar cannot hold is told of once, never deleted nor written, also when the
// calendar's events go.
TEST_F(SyncTest, WhatTheCalendarCannotHoldIsLeftAlone) {
  struct Case {
    const char* name;
    std::string text;
    std::string reason;
  };
  const Case cases[] = {
      {"todo.ics", Calendar(Joined({{"BEGIN:VTODO", "UID:t@x", "SUMMARY:Milk", "END:VTODO"}})),
       "VTODO is not supported"},
      {"count.ics",
       RemoteEvent("c@x",
                   {"DTSTART;VALUE=DATE:19900120", "RRULE:FREQ=DAILY;COUNT=3", "SUMMARY:Course"}),
       "COUNT is not supported"},
      {"nouid.ics", RemoteEvent("", {"DTSTART;VALUE=DATE:19900120", "SUMMARY:Nameless"}),
       "it has no UID"},
      {"junk.ics", "not a calendar", "it is not an iCalendar file"},
  };
  WriteEvents({EventOn(19900110, "Dentist")});
  for (const Case& c : cases) WriteVdir(c.name, c.text);
  ASSERT_EQ(Sync(), 0) << err_;
  for (const Case& c : cases) {
    EXPECT_TRUE(Said(std::string("left alone: ") + c.name + " (" + c.reason + ")\n")) << out_;
  }
  EXPECT_TRUE(Said("0 conflicts, 4 files left alone\n"));
  WriteEvents({});
  ASSERT_EQ(Sync(), 0);
  EXPECT_EQ(out_.find("left alone: "), std::string::npos) << out_;
  for (const Case& c : cases) EXPECT_EQ(testkit::ReadHost(VdirFile(c.name)), c.text) << c.name;
  EXPECT_EQ(Files().size(), std::size(cases));
  // Changed, it is read (and told of) again.
  WriteVdir("count.ics", cases[1].text + "\r\n");
  ASSERT_EQ(Sync(), 0);
  EXPECT_TRUE(Said("left alone: count.ics (COUNT is not supported)\n"));
  EXPECT_TRUE(Said("1 file left alone\n"));
}

// Both sides changed one event. A vrn -e edit is a deletion and an addition, so "deleted here,
// changed there" is the conflict two machines meet; "changed on both" is met where both sides
// hold one UID with nothing remembered (a first sync).
TEST_F(SyncTest, ConflictsAreSettledByTheRuleAndNeverDropOneSilently) {
  struct Case {
    std::string rule;
    std::vector<std::string> deleted_here;  // the calendar after "deleted here, changed there"
    std::vector<std::string> both;          // after "changed on both"
  };
  const Case cases[] = {
      {"", {"Choir moved"}, {"Choir", "Choir there"}},
      {"--conflict=both", {"Choir moved"}, {"Choir", "Choir there"}},
      {"--conflict=ours", {}, {"Choir"}},
      {"--conflict=theirs", {"Choir moved"}, {"Choir there"}},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> rule =
        c.rule.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.rule};
    fs::remove_all(Vdir());
    fs::create_directories(Vdir());
    pc_.dos().Delete(kState);
    pc_.dos().Delete(kUids);
    WriteEvents({EventOn(19900115, "Choir").Repeats('W')});
    ASSERT_EQ(Sync(), 0);
    const std::string file = FileWith("SUMMARY:Choir");
    std::string text = testkit::ReadHost(VdirFile(file));
    text.replace(text.find("SUMMARY:Choir"), 13, "SUMMARY:Choir moved");
    WriteVdir(file, text);
    WriteEvents({});
    ASSERT_EQ(Sync(rule), 0) << c.rule << err_;
    EXPECT_TRUE(
        Said(c.rule == "--conflict=ours" ? "changed: it is deleted\n" : "changed: it comes back\n"))
        << c.rule << out_;
    EXPECT_EQ(Descriptions(), c.deleted_here) << c.rule;
    EXPECT_EQ(fs::exists(VdirFile(file)), c.rule != "--conflict=ours") << c.rule;

    // Both hold the UID with other details, and no sync remembers it.
    const std::string uid = "both@x";
    pc_.dos().Delete(kState);
    fs::remove_all(Vdir());
    fs::create_directories(Vdir());
    WriteEvents({EventOn(19900115, "Choir").Repeats('W')});
    ASSERT_EQ(Run({"export", UserFile("mine.ics")}), 0);
    const std::string mine = ReadUserFile("mine.ics");
    const std::string own_uid = Uids()[0];
    std::string theirs = mine;
    theirs.replace(theirs.find("SUMMARY:Choir"), 13, "SUMMARY:Choir there");
    WriteVdir(own_uid + ".ics", theirs);
    ASSERT_EQ(Sync(rule), 0) << c.rule << err_;
    EXPECT_TRUE(Said("conflict: \"Choir\" (" + own_uid + ".ics) changed on both sides")) << out_;
    std::vector<std::string> got = Descriptions();
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, c.both) << c.rule;
    // Both sides agree afterwards: the next sync does nothing.
    const std::map<std::string, std::string> files = Files();
    ASSERT_EQ(Sync(rule), 0);
    EXPECT_EQ(Files(), files) << c.rule;
    EXPECT_EQ(out_.find("conflict:"), std::string::npos) << c.rule << out_;
    EXPECT_EQ(files.size(), c.both.size()) << c.rule;
  }
}

// Other calendars show the first date of an event off its rule as an event of its own: changed
// or deleted there, the calendar's event keeps the series, and a changed first date is an event
// of its own.
TEST_F(SyncTest, AFirstDateChangedElsewhereIsAnEventOfItsOwn) {
  struct Case {
    const char* name;
    bool deleted;
    std::vector<EventRecord> events;
  };
  const Case cases[] = {
      {"Changed",
       false,
       {EventOn(19900113, "9:30 Standup moved").At(930),
        EventOn(19900115, "9:30 Standup").Repeats('5').At(930)}},
      {"Deleted", true, {EventOn(19900115, "9:30 Standup").Repeats('5').At(930)}},
  };
  for (const Case& c : cases) {
    fs::remove_all(Vdir());
    fs::create_directories(Vdir());
    pc_.dos().Delete(kState);
    pc_.dos().Delete(kUids);
    WriteEvents({EventOn(19900113, "9:30 Standup").Repeats('5').At(930)});
    ASSERT_EQ(Sync(), 0);
    const fs::path first = VdirFile(Uids()[0] + "-first.ics");
    ASSERT_TRUE(fs::exists(first)) << c.name;
    if (c.deleted) {
      fs::remove(first);
    } else {
      std::string text = testkit::ReadHost(first);
      text.replace(text.find("SUMMARY:9:30 Standup"), 20, "SUMMARY:9:30 Standup moved");
      WriteVdir(first.filename().string(), text);
    }
    ASSERT_EQ(Sync(), 0) << c.name << err_;
    EXPECT_EQ(Events(), c.events) << c.name << ": " << out_;
    ASSERT_EQ(Sync(), 0);
    EXPECT_TRUE(
        Said("0 added, 0 changed, 0 deleted in the calendar; 0 added, 0 changed, 0 "
             "deleted"))
        << c.name << ": " << out_;
  }
}

// A failure at any step, or a run ended there, leaves what the next sync brings to the same end:
// no event lost, none twice.
TEST_F(SyncTest, AFailureAtAnyStepIsMendedByTheNextSync) {
  struct Case {
    const char* name;
    DosCall call;
    std::string file;  // "" for the files of the vdir
  };
  const Case cases[] = {
      {"IdentitiesNotWritten", DosCall::kClose, "VRN_UID.DAT"},
      {"EventsNotWritten", DosCall::kWrite, "VRN.DAT"},
      {"EventsNotCommitted", DosCall::kClose, "VRN.DAT"},
      {"FileNotWritten", DosCall::kWrite, "new"},
      {"FileNotCommitted", DosCall::kClose, "new"},
      {"FileNotDeleted", DosCall::kDelete, "dentist"},
      {"StateNotWritten", DosCall::kWrite, "VRN_SYN.DAT"},
  };
  for (const Case& c : cases) {
    fs::remove_all(Vdir());
    fs::create_directories(Vdir());
    pc_.dos().Delete(kState);
    pc_.dos().Delete(kUids);
    WriteEvents({EventOn(19900110, "Dentist"), EventOn(19900115, "Choir").Repeats('W')});
    ASSERT_EQ(Sync(), 0);
    const std::string dentist = FileWith("SUMMARY:Dentist");
    // Here a new event (its description not filled with blanks, as the file gives it back), the
    // Dentist deleted; there a new event, the Choir changed.
    WriteEvents(
        {EventOn(19900115, "Choir").Repeats('W'), EventOn(19900116, "New here").Unpadded()});
    WriteVdir("there.ics",
              RemoteEvent("there@x", {"DTSTART;VALUE=DATE:19900117", "SUMMARY:New there"}));
    const std::string choir = FileWith("SUMMARY:Choir");
    std::string text = testkit::ReadHost(VdirFile(choir));
    text.replace(text.find("SUMMARY:Choir"), 13, "SUMMARY:Choir moved");
    WriteVdir(choir, text);
    std::string file = c.file;
    if (file == "new") file = "";  // named below, once known
    {
      testkit::Faults faults(
          pc_.dos(),
          file.empty() && c.file == "new"
              ? std::vector<testkit::FaultRule>{}
              : std::vector<testkit::FaultRule>{{c.call, c.file == "dentist" ? dentist : c.file}});
      if (c.file == "new") {
        // The new file's name is random: every .ics written fails.
        pc_.dos().SetFaultHook([&c](DosCall call, std::string_view path) {
          return call == c.call && path.find("/vdir/") != std::string_view::npos &&
                         path.ends_with(".ics")
                     ? 162
                     : 0;
        });
      }
      EXPECT_EQ(Sync(), 1) << c.name << ": " << out_;
      pc_.dos().SetFaultHook(nullptr);
    }
    ASSERT_EQ(Sync(), 0) << c.name << ": " << err_;
    ASSERT_EQ(Sync(), 0) << c.name;
    EXPECT_TRUE(
        Said("0 added, 0 changed, 0 deleted in the calendar; 0 added, 0 changed, 0 "
             "deleted"))
        << c.name << ": " << out_;
    EXPECT_EQ(Descriptions(), (std::vector<std::string>{"Choir moved", "New here", "New there"}))
        << c.name;
    std::set<std::string> summaries;
    for (const auto& [name, bytes] : Files()) {
      EXPECT_NE(name[0], '.') << c.name << ": " << name;
      const std::size_t at = bytes.find("SUMMARY:");
      ASSERT_NE(at, std::string::npos) << name;
      EXPECT_TRUE(summaries.insert(bytes.substr(at, bytes.find('\r', at) - at)).second)
          << c.name << ": twice " << name;
    }
    EXPECT_EQ(summaries, (std::set<std::string>{"SUMMARY:Choir moved", "SUMMARY:New here",
                                                "SUMMARY:New there"}))
        << c.name;
  }
}

// The data directory stays locked for the whole sync: vrn -e cannot take it meanwhile.
TEST_F(SyncTest, TheDataDirectoryIsLockedWhileItRuns) {
  WriteEvents(kEvents);
  int tried = 0, refused = 0;
  pc_.dos().SetFaultHook([&](DosCall call, std::string_view path) {
    if (call == DosCall::kOpen && path.ends_with(".ics") && tried++ == 0) {
      refused += pc_.dos().LockDirectory("C:\\VRN").lock ? 0 : 1;
    }
    return 0;
  });
  ASSERT_EQ(Sync(), 0);
  pc_.dos().SetFaultHook(nullptr);
  EXPECT_EQ(tried, 4);  // the files written
  EXPECT_EQ(refused, 1);
}

// A replacement a killed sync left in the vdir is removed; other hidden files are not ours.
TEST_F(SyncTest, ReplacementsLeftInTheVdirAreRemoved) {
  WriteEvents({});
  WriteVdir(".a.ics.new-0123456789abcdef", "half");
  WriteVdir(".a.ics.new-0123", "not ours");
  WriteVdir(".hidden", "not ours");
  ASSERT_EQ(Sync(), 0);
  const std::map<std::string, std::string> files = Files();
  EXPECT_EQ(files.size(), 2u);
  EXPECT_EQ(files.count(".a.ics.new-0123456789abcdef"), 0u);
}

// A link that another user made in the vdir is neither read, nor written through, nor removed.
TEST_F(SyncTest, ALinkAnotherUserPlantedIsNotFollowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a link to another user";
  WriteEvents({EventOn(19900110, "Dentist")});
  const std::string target = UserFile("elsewhere.ics");
  const std::string text =
      RemoteEvent("planted@x", {"DTSTART;VALUE=DATE:19900120", "SUMMARY:Planted"});
  WriteUserFile("elsewhere.ics", text);
  const fs::path link = VdirFile("planted@x.ics");
  fs::create_symlink(target, link);
  ASSERT_EQ(::lchown(link.c_str(), 65534, 65534), 0);
  ASSERT_EQ(Sync(), 0) << err_;
  EXPECT_TRUE(Said("left alone: planted@x.ics (a link another user made or could change)\n"));
  EXPECT_EQ(Descriptions(), std::vector<std::string>{"Dentist"});
  // The event named like the link: the calendar deletes and adds, the link stays as it is.
  ASSERT_EQ(Sync(), 0);
  EXPECT_EQ(out_.find("left alone: "), std::string::npos);
  WriteEvents({});
  ASSERT_EQ(Sync(), 0);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadUserFile("elsewhere.ics"), text);
  EXPECT_EQ(Files().size(), 1u);
}

TEST_F(SyncTest, WhatStopsASync) {
  WriteEvents(kEvents);
  EXPECT_EQ(Run({"sync", UserFile("none")}), 1);
  EXPECT_EQ(err_, "vrn-ics: cannot read the directory " + UserFile("none") +
                      " (path not found); nothing was written.\n");
  pc_.WriteFile(kState, "VRN_SYN");
  EXPECT_EQ(Sync(), 1);
  EXPECT_EQ(err_,
            "vrn-ics: VRN_SYN.DAT cannot be read (it is incompatible); nothing was written. "
            "(Without it, the next sync is a first one: it deletes nothing.)\n");
  EXPECT_TRUE(fs::is_empty(Vdir()));
  // --dry-run tells and writes nothing.
  pc_.dos().Delete(kState);
  EXPECT_EQ(Sync({"--dry-run"}), 0);
  EXPECT_TRUE(Said("3 added, 0 changed, 0 deleted in " + Vdir() +
                   "; 0 conflicts, 0 files left alone (dry run: nothing was written)\n"));
  EXPECT_TRUE(fs::is_empty(Vdir()));
  EXPECT_FALSE(pc_.Exists(kState));
}

}  // namespace
}  // namespace vrn::exchange_test
