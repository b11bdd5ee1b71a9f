// vrn-ics as a whole on the test PC: the data directory, its lock and files, the command line,
// the report and the exit codes, and what a failure at any step leaves behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "apps/spine.h"
#include "command_fixture.h"
#include "core/identity_file.h"
#include "core/store.h"
#include "exchange/ics_command.h"
#include "exchange_fixture.h"
#include "testkit/event_builder.h"
#include "testkit/faults.h"
#include "testkit/host.h"
#include "testkit/test_pc.h"
#include "testkit/vrn_data.h"

namespace vrn::exchange_test {
namespace {

namespace fs = std::filesystem;
using platform::DosCall;
using testkit::EventOn;

class CommandTest : public CommandFixture {};

const std::vector<EventRecord> kThree = {
    EventOn(19900110, "Dentist").Notice(3),
    EventOn(19900112, "9:30 Standup").Repeats('5').At(930),
    EventOn(19900115, "Choir").Repeats('W').Category("HOL"),
};

TEST_F(CommandTest, ExportGivesEveryEventAUidThatStays) {
  WriteEvents(kThree);
  EXPECT_EQ(Run({"export", UserFile("cal.ics")}), 0) << err_;
  EXPECT_EQ(out_, "3 events exported to " + UserFile("cal.ics") + "\n");
  EXPECT_EQ(err_, "");
  const std::string first = ReadUserFile("cal.ics");
  const std::vector<std::string> uids = Uids();
  ASSERT_EQ(uids.size(), 3u);
  for (const std::string& uid : uids)
    EXPECT_NE(first.find("UID:" + uid + "\r\n"), std::string::npos);
  // Nothing changed: the same file, and VRN_UID.DAT is not written again.
  const std::string uid_file = pc_.ReadFile(kUids);
  const fs::file_time_type written = fs::last_write_time(pc_.Host(kUids));
  EXPECT_EQ(Run({"export", UserFile("cal.ics")}), 0);
  EXPECT_EQ(ReadUserFile("cal.ics"), first);
  EXPECT_EQ(pc_.ReadFile(kUids), uid_file);
  EXPECT_EQ(fs::last_write_time(pc_.Host(kUids)), written);
  // To standard output, with "-" or without a file.
  EXPECT_EQ(Run({"export", "-"}), 0);
  EXPECT_EQ(out_, first);
  EXPECT_EQ(Run({"export"}), 0);
  EXPECT_EQ(out_, first);
}

// The start-up of vrn moves the repeating events on and archives the one-time event: the
// repeating ones keep their UIDs and their text, the one that passed takes its UID with it.
TEST_F(CommandTest, UidsStayThroughTheRollForward) {
  WriteEvents(kThree);
  ASSERT_EQ(Run({"export", UserFile("before.ics")}), 0);
  const std::vector<std::string> before = Uids();
  ASSERT_TRUE(pc_.dos().SetDate(1990, 2, 1));
  pc_.Type("<Enter>N<Enter>");  // after the missed events, no printed agenda, the end
  ASSERT_EQ(RunVrn(pc_.machine(), {"-r"}), 0);
  const std::vector<EventRecord> moved = Events();
  ASSERT_EQ(moved.size(), 2u);
  EXPECT_GE(moved[0].Date, 19900201);
  ASSERT_EQ(Run({"export", UserFile("after.ics")}), 0);
  EXPECT_EQ(Uids(), (std::vector<std::string>{before[1], before[2]}));
  const std::string after = ReadUserFile("after.ics");
  const std::string earlier = ReadUserFile("before.ics");
  // The VEVENTs of the two series, word for word.
  const std::size_t series = earlier.find("BEGIN:VEVENT", earlier.find("UID:" + before[1]) - 20);
  EXPECT_NE(after.find(earlier.substr(series, earlier.rfind("END:VCALENDAR") - series)),
            std::string::npos)
      << after;
}

TEST_F(CommandTest, ImportingTheSameFileTwiceAddsNothing) {
  const std::string with_uids =
      Calendar(Joined({Vevent({"DTSTART;VALUE=DATE:19900120", "SUMMARY:Party"}, "p@x"),
                       Vevent({"DTSTART:19900110T183000", "SUMMARY:Concert"}, "c@x")}));
  // calcurse writes no UIDs: the second import finds the events by their details.
  std::string without_uids = with_uids;
  for (std::string uid : {"UID:p@x\r\n", "UID:c@x\r\n"}) {
    without_uids.erase(without_uids.find(uid), uid.size());
  }
  for (const std::string& text : {with_uids, without_uids}) {
    WriteEvents({EventOn(19900115, "Choir")});
    pc_.dos().Delete(kUids);
    WriteUserFile("in.ics", text);
    EXPECT_EQ(Run({"import", UserFile("in.ics")}), 0) << err_;
    EXPECT_EQ(out_, "2 imported, 0 skipped, 0 already present\n");
    const std::vector<EventRecord> events = Events();
    EXPECT_EQ(events,
              (std::vector<EventRecord>{EventOn(19900110, "1830 Concert").At(1830),
                                        EventOn(19900115, "Choir"), EventOn(19900120, "Party")}));
    const std::string dat = pc_.ReadFile(kDat);
    const std::string uids = pc_.ReadFile(kUids);
    EXPECT_EQ(Run({"import", UserFile("in.ics")}), 0);
    EXPECT_EQ(out_, "0 imported, 0 skipped, 2 already present\n");
    EXPECT_EQ(pc_.ReadFile(kDat), dat);
    EXPECT_EQ(pc_.ReadFile(kUids), uids);
  }
  // The events keep the file's UIDs.
  WriteEvents({});
  pc_.dos().Delete(kUids);
  WriteUserFile("in.ics", with_uids);
  ASSERT_EQ(Run({"import", UserFile("in.ics")}), 0);
  ASSERT_EQ(Run({"export", "-"}), 0);
  EXPECT_NE(out_.find("UID:p@x\r\n"), std::string::npos);
  EXPECT_NE(out_.find("UID:c@x\r\n"), std::string::npos);
}

// The calendar's own export read back into it: whatever blanks its descriptions end in (the
// holiday adders store some short of 50, others are filled to 50), nothing is added or skipped,
// with VRN_UID.DAT and without it.
TEST_F(CommandTest, ItsOwnExportReadBackAddsNothing) {
  const std::vector<EventRecord> events = {
      EventOn(19900110, "Dentist").Unpadded(),
      EventOn(19900401, "April Fools' Day" + std::string(33, ' ')).Unpadded().Repeats('A'),
      EventOn(19900115, "Choir").Repeats('W'),
  };
  for (const bool keep_uids : {true, false}) {
    SCOPED_TRACE(keep_uids ? "with VRN_UID.DAT" : "without VRN_UID.DAT");
    WriteEvents(events);
    pc_.dos().Delete(kUids);
    ASSERT_EQ(Run({"export", UserFile("own.ics")}), 0) << err_;
    if (!keep_uids) pc_.dos().Delete(kUids);
    const std::string dat = pc_.ReadFile(kDat);
    EXPECT_EQ(Run({"import", UserFile("own.ics")}), 0) << err_;
    EXPECT_EQ(out_, "0 imported, 0 skipped, 3 already present\n");
    EXPECT_TRUE(pc_.ReadFile(kDat) == dat) << "VRN.DAT was written again";
  }
}

TEST_F(CommandTest, OneLinePerSkippedOrChangedEvent) {
  WriteEvents({});
  WriteUserFile("in.ics",
                Calendar(Joined({Vevent({"DTSTART;VALUE=DATE:19900120", "SUMMARY:Party"}, "a"),
                                 Vevent({"DTSTART;VALUE=DATE:19900120", "RRULE:FREQ=DAILY;COUNT=3",
                                         "SUMMARY:Course"},
                                        "b"),
                                 Vevent({"DTSTART;VALUE=DATE:19900121",
                                         "SUMMARY:" + std::string(60, 'x'), "CATEGORIES:Work"},
                                        "c")})));
  EXPECT_EQ(Run({"import", UserFile("in.ics")}), 0);
  EXPECT_EQ(out_,
            "skipped \"Course\" (line 9): COUNT is not supported\n"
            "imported \"" +
                std::string(60, 'x') +
                "\": cut to 50 characters; category \"Work\" is not in the category list, filed "
                "under MSC\n"
                "2 imported, 1 skipped, 0 already present\n");
  EXPECT_EQ(err_, "");
}

TEST_F(CommandTest, TheOptionsOfImport) {
  const std::string text = Calendar(
      Joined({Vevent({"DTSTART;VALUE=DATE:19900120", "SUMMARY:Party", "CATEGORIES:Work"}, "a"),
              Vevent({"DTSTART;VALUE=DATE:19900101", "SUMMARY:Past"}, "b")}));
  WriteUserFile("in.ics", text);
  WriteEvents({});
  const std::string dat = pc_.ReadFile(kDat);
  // --dry-run: the report, and nothing written.
  EXPECT_EQ(Run({"import", "--dry-run", UserFile("in.ics")}), 0);
  EXPECT_EQ(out_,
            "imported \"Party\": category \"Work\" is not in the category list, filed under MSC\n"
            "skipped \"Past\" (line 10): it is past (1-1-1990)\n"
            "1 imported, 1 skipped, 0 already present (dry run: nothing was written)\n");
  EXPECT_EQ(pc_.ReadFile(kDat), dat);
  EXPECT_FALSE(pc_.Exists(kUids));
  // --strict: a skip writes nothing.
  EXPECT_EQ(Run({"import", UserFile("in.ics"), "--strict"}), 1);
  EXPECT_EQ(out_, "skipped \"Past\" (line 10): it is past (1-1-1990)\n");
  EXPECT_EQ(err_, "vrn-ics: 1 event was skipped; nothing was written (--strict).\n");
  EXPECT_EQ(pc_.ReadFile(kDat), dat);
  // --category: the code for those whose own is not in the list; it must be in the list.
  EXPECT_EQ(Run({"import", "--category=xyz", UserFile("in.ics")}), 2);
  EXPECT_EQ(err_, "vrn-ics: the category \"xyz\" is not in the category list.\n");
  EXPECT_EQ(Run({"import", "--category", "hol", UserFile("in.ics")}), 0) << err_;
  EXPECT_EQ(Events(), std::vector<EventRecord>{EventOn(19900120, "Party").Category("HOL")});
  // From standard input.
  WriteEvents({});
  input_ = text;
  EXPECT_EQ(Run({"import", "-"}), 0);
  EXPECT_EQ(Events().size(), 1u);
}

TEST_F(CommandTest, AFullCalendarTakesNothingUnlessAskedForAPart) {
  std::vector<EventRecord> events;
  for (int i = 0; i < 724; ++i) events.push_back(EventOn(19900201 + i % 28, "Busy"));
  WriteEvents(events);
  const std::string dat = pc_.ReadFile(kDat);
  WriteUserFile("in.ics",
                Calendar(Joined({Vevent({"DTSTART;VALUE=DATE:19900120", "SUMMARY:One"}, "a"),
                                 Vevent({"DTSTART;VALUE=DATE:19900121", "SUMMARY:Two"}, "b"),
                                 Vevent({"DTSTART;VALUE=DATE:19900122", "SUMMARY:Three"}, "c")})));
  EXPECT_EQ(Run({"import", UserFile("in.ics")}), 1);
  EXPECT_EQ(err_,
            "vrn-ics: the calendar holds at most 725 events: it has 724, and 3 would be added; "
            "nothing was written (--partial adds those that fit).\n");
  EXPECT_EQ(pc_.ReadFile(kDat), dat);
  EXPECT_FALSE(pc_.Exists(kUids));
  EXPECT_EQ(Run({"import", "--partial", UserFile("in.ics")}), 0);
  EXPECT_EQ(out_,
            "skipped \"Two\" (line 9): the calendar is full\n"
            "skipped \"Three\" (line 14): the calendar is full\n"
            "1 imported, 2 skipped, 0 already present\n");
  EXPECT_EQ(Events().size(), 725u);
}

TEST_F(CommandTest, TheLockOfAnotherProgramRefusesTheRun) {
  WriteEvents(kThree);
  const std::string dat = pc_.ReadFile(kDat);
  WriteUserFile("in.ics", Calendar(Vevent({"DTSTART;VALUE=DATE:19900120", "SUMMARY:Party"})));
  // vrn -e or a holiday adder holds the data directory.
  platform::Dos::LockResult held = pc_.dos().LockDirectory("C:\\VRN");
  ASSERT_TRUE(held.lock);
  fs::create_directories(UserFile("vdir"));
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"import", UserFile("in.ics")},
        std::vector<std::string>{"export", UserFile("out.ics")},
        std::vector<std::string>{"sync", UserFile("vdir")}}) {
    EXPECT_EQ(Run(args), 1) << args[0];
    EXPECT_EQ(err_, "vrn-ics: VRN.DAT is in use by another program; nothing was written.\n");
  }
  EXPECT_EQ(pc_.ReadFile(kDat), dat);
  EXPECT_FALSE(pc_.Exists(kUids));
  EXPECT_FALSE(fs::exists(UserFile("out.ics")));
  EXPECT_TRUE(fs::is_empty(UserFile("vdir")));
}

// A failure at any step of the writing leaves VRN.DAT and VRN_UID.DAT as they were.
TEST_F(CommandTest, AFailedWriteLeavesBothFiles) {
  struct Case {
    const char* name;
    DosCall call;
    const char* file;
  };
  const Case cases[] = {
      {"IdentitiesNotOpened", DosCall::kOpen, "VRN_UID.DAT"},
      {"IdentitiesNotWritten", DosCall::kWrite, "VRN_UID.DAT"},
      {"IdentitiesNotCommitted", DosCall::kClose, "VRN_UID.DAT"},
      {"EventsNotWritten", DosCall::kWrite, "VRN.DAT"},
      {"EventsNotCommitted", DosCall::kClose, "VRN.DAT"},
  };
  WriteUserFile("in.ics", Calendar(Vevent({"DTSTART;VALUE=DATE:19900120", "SUMMARY:Party"})));
  for (const bool identities_before : {false, true}) {
    for (const Case& c : cases) {
      WriteEvents(kThree);
      pc_.dos().Delete(kUids);
      if (identities_before) {
        ASSERT_EQ(Run({"export", UserFile("out.ics")}), 0);
      }
      const std::string dat = pc_.ReadFile(kDat);
      const bool had_uids = pc_.Exists(kUids);
      const std::string uids = had_uids ? pc_.ReadFile(kUids) : "";
      {
        testkit::Faults faults(pc_.dos(), {{c.call, c.file}});
        EXPECT_EQ(Run({"import", UserFile("in.ics")}), 1) << c.name;
        EXPECT_EQ(faults.Injected(), 1) << c.name;
      }
      EXPECT_NE(err_.find("nothing was"), std::string::npos) << c.name << ": " << err_;
      EXPECT_EQ(pc_.ReadFile(kDat), dat) << c.name;
      EXPECT_EQ(pc_.Exists(kUids), had_uids) << c.name;
      if (had_uids) {
        EXPECT_EQ(pc_.ReadFile(kUids), uids) << c.name;
      }
    }
  }
  // An export whose identities cannot be kept writes no calendar either; one whose calendar
  // cannot be written leaves the old file.
  WriteEvents(kThree);
  pc_.dos().Delete(kUids);
  {
    testkit::Faults faults(pc_.dos(), {{DosCall::kClose, "VRN_UID.DAT"}});
    EXPECT_EQ(Run({"export", UserFile("new.ics")}), 1);
  }
  EXPECT_FALSE(fs::exists(UserFile("new.ics")));
  // The calendar's own files are no place for an export, by any name or link.
  const std::string dat = pc_.ReadFile(kDat);
  fs::create_symlink(pc_.Host(kDat), UserFile("link.ics"));
  for (const std::string& file :
       {pc_.Host(kDat).string(), pc_.Host("C:\\VRN\\vrn_old.dat").string(), UserFile("link.ics")}) {
    EXPECT_EQ(Run({"export", file}), 1) << file;
    EXPECT_EQ(err_, "vrn-ics: " + file + " is a data file of the calendar; nothing was written.\n");
  }
  EXPECT_EQ(pc_.ReadFile(kDat), dat);
  WriteUserFile("old.ics", "old");
  for (const DosCall call : {DosCall::kOpen, DosCall::kWrite, DosCall::kClose}) {
    testkit::Faults faults(pc_.dos(), {{call, "OLD.ICS"}});
    EXPECT_EQ(Run({"export", UserFile("old.ics")}), 1);
    EXPECT_EQ(ReadUserFile("old.ics"), "old");
  }
}

// The validity rule of VRN.DAT does not look at the month and the day: an event on 45 Thirteenth
// is on no calendar, and gets no UID (VRN_UID.DAT keeps real dates only).
TEST_F(CommandTest, AnEventOnNoRealDateIsLeftOut) {
  WriteEvents({EventOn(19891345, "Odd"), EventOn(19900110, "Dentist")});
  EXPECT_EQ(Run({"export", UserFile("out.ics")}), 0);
  EXPECT_EQ(out_, "1 event exported to " + UserFile("out.ics") + "\n");
  EXPECT_EQ(err_,
            "vrn-ics: \"Odd\" is left out: its date 13-45-1989 is no date of the calendar.\n");
  EXPECT_EQ(Uids().size(), 1u);
  EXPECT_EQ(Run({"export", "--archive", "-"}), 0);
  EXPECT_EQ(Run({"export", "-"}), 0);  // the identity file reads back
}

// A run that ended between the two files left identities whose events never reached VRN.DAT:
// they are dropped, and nothing reads them as deleted events.
TEST_F(CommandTest, IdentitiesWithoutTheirEventsAreDropped) {
  WriteEvents(kThree);
  ASSERT_EQ(Run({"export", "-"}), 0);
  const std::vector<std::string> uids = Uids();
  std::vector<IdentityRecord> records;
  ASSERT_TRUE(ReadIdentityFile(pc_.dos(), records).Ok());
  IdentityRecord stray = records[0];
  stray.Uid.Assign("stray@x");
  stray.Anchor.Description.Assign("Never saved");
  records.push_back(stray);
  ASSERT_TRUE(WriteIdentityFile(pc_.dos(), records).Ok());
  EXPECT_EQ(Run({"export", UserFile("out.ics")}), 0);
  EXPECT_EQ(ReadUserFile("out.ics").find("stray@x"), std::string::npos);
  EXPECT_EQ(Uids(), uids);
}

TEST_F(CommandTest, TheArchiveToo) {
  const EventRecord choir = EventOn(19900115, "Choir").Repeats('W');
  WriteEvents({choir});
  ASSERT_EQ(Run({"export", "-"}), 0);  // the series' UID is given on 15 January
  // Later the start-up archived a past date of the series and a one-time event; the series'
  // date before its anchor is in no VEVENT of its own.
  EventRecord past_date = choir;
  past_date.Date = 19900115;
  EventRecord before_anchor = choir;
  before_anchor.Date = 19900108;
  pc_.WriteFile(kArchive, testkit::Str(EncodeRecordFile(std::vector<EventRecord>{
                              before_anchor, EventOn(19900105, "Dentist"), past_date})));
  EventRecord moved = choir;
  moved.Date = 19900122;
  WriteEvents({moved});
  ASSERT_EQ(Run({"export", "--archive", "-"}), 0) << err_;
  const auto dates = VeventLines(out_, {"DTSTART", "RRULE"});
  EXPECT_EQ(dates, (std::vector<std::vector<std::string>>{
                       {"DTSTART;VALUE=DATE:19900115", "RRULE:FREQ=WEEKLY"},
                       {"DTSTART;VALUE=DATE:19900108"},
                       {"DTSTART;VALUE=DATE:19900105"}}));
  const std::string first = out_;
  ASSERT_EQ(Run({"export", "--archive", "-"}), 0);
  EXPECT_EQ(out_, first);
}

// The host's time zone as libical and the other calendars know it; TZ=UTC is the database's
// Etc/UTC.
TEST_F(CommandTest, ExportInTheHostsTimeZone) {
  WriteEvents({EventOn(19900110, "9:30 Dentist").At(930)});
  struct Case {
    const char* tz;
    const char* tzid;
  };
  for (const Case& c : {Case{"Europe/Berlin", "Europe/Berlin"}, Case{"UTC", "Etc/UTC"}}) {
    TimeZoneScope zone(c.tz);
    EXPECT_EQ(Run({"export", "--timezone", "-"}), 0) << err_;
    EXPECT_NE(out_.find(std::string("BEGIN:VTIMEZONE\r\nTZID:") + c.tzid + "\r\n"),
              std::string::npos)
        << c.tz;
    EXPECT_NE(out_.find(std::string("DTSTART;TZID=") + c.tzid + ":19900110T093000"),
              std::string::npos)
        << c.tz;
  }
  TimeZoneScope rule("CET-1CEST");
  EXPECT_EQ(Run({"export", "--timezone", "-"}), 1);
  EXPECT_EQ(err_,
            "vrn-ics: the time zone \"CET-1CEST\" is not known to libical; nothing was "
            "written.\n");
}

TEST_F(CommandTest, WhatCannotBeRead) {
  struct Case {
    const char* name;
    std::function<void()> prepare;
    std::vector<std::string> args;
    std::string error;
  };
  const std::string in = UserFile("in.ics");
  const auto good_file = [this] {
    WriteUserFile("in.ics", Calendar(Vevent({"DTSTART;VALUE=DATE:19900120", "SUMMARY:Party"})));
  };
  const Case cases[] = {
      {"NoEventFile",
       [this] { pc_.dos().Delete(kDat); },
       {"export", "-"},
       "vrn-ics: cannot find VRN.DAT in C:\\VRN (vrn makes it at its first run); nothing was "
       "written.\n"},
      {"IncompatibleEventFile",
       [this] { pc_.WriteFile(kDat, "short"); },
       {"export", "-"},
       "vrn-ics: VRN.DAT cannot be read (it is incompatible); nothing was written.\n"},
      {"DamagedIdentities",
       [this] { pc_.WriteFile(kUids, "VRN_UID"); },
       {"export", "-"},
       "vrn-ics: VRN_UID.DAT cannot be read (it is incompatible); nothing was written. (Without "
       "it, events get new UIDs.)\n"},
      {"NoSuchFile",
       [] {},
       {"import", UserFile("none.ics")},
       "vrn-ics: cannot read " + UserFile("none.ics") +
           " (file not found); nothing was written.\n"},
      {"NoCalendar",
       [this] { WriteUserFile("in.ics", "Dentist on Thursday\n"); },
       {"import", in},
       "vrn-ics: " + in + " is not an iCalendar file; nothing was written.\n"},
  };
  for (const Case& c : cases) {
    WriteEvents(kThree);
    pc_.dos().Delete(kUids);
    good_file();
    c.prepare();
    EXPECT_EQ(Run(c.args), 1) << c.name;
    EXPECT_EQ(err_, c.error) << c.name;
    EXPECT_EQ(out_, "") << c.name;
  }
}

TEST_F(CommandTest, TheCommandLine) {
  WriteEvents(kThree);
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  const Case cases[] = {
      {{}, "no command: export, import or sync"},
      {{"merge"}, "unknown command \"merge\": export, import or sync"},
      {{"sync"}, "sync needs a directory (the vdir)"},
      {{"sync", "a", "b"}, "one directory only, not \"b\" too"},
      {{"sync", "a", "--conflict=mine"}, "--conflict is ours, theirs or both, not \"mine\""},
      {{"sync", "a", "--conflict"}, "--conflict needs ours, theirs or both"},
      {{"sync", "a", "--strict"}, "unknown option --strict for sync"},
      {{"export", "--conflict=ours"}, "unknown option --conflict=ours for export"},
      {{"import"}, "import needs a file (or - for standard input)"},
      {{"import", "a.ics", "b.ics"}, "one file only, not \"b.ics\" too"},
      {{"export", "--dry-run"}, "unknown option --dry-run for export"},
      {{"import", "a.ics", "--archive"}, "unknown option --archive for import"},
      {{"import", "a.ics", "--category"}, "--category needs a category code"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.args), 2);
    EXPECT_EQ(err_, "vrn-ics: " + c.error + "\nTry 'vrn-ics --help'.\n");
  }
  EXPECT_EQ(Run({"import", "--help"}), 0);
  EXPECT_EQ(out_, IcsUsage());
  // A file named like an option, after "--".
  WriteUserFile("-x.ics", Calendar({}));
  EXPECT_EQ(Run({"import", "--", UserFile("-x.ics")}), 0);
  EXPECT_EQ(out_, "0 imported, 0 skipped, 0 already present\n");
}

}  // namespace
}  // namespace vrn::exchange_test
