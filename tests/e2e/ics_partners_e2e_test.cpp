// vrn-ics as built with real partners, as a user meets them: calcurse and khal take the exported
// calendar, show the program's dates, and give it back; what comes back into an empty data
// directory is the same VRN.DAT bytes for every event a partner keeps. And with vrn itself: an
// event's UID and text stay while vrn's start-up moves it on. HOME and the XDG directories lie in
// a temporary directory, so that nothing of the machine's user is touched.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/calendar.h"
#include "core/event_table.h"
#include "core/occurrence.h"
#include "partner_home.h"
#include "platform/cp437.h"
#include "testkit/event_builder.h"
#include "testkit/host.h"
#include "testkit/vrn_data.h"
#include "tmux_session.h"

namespace vrn::e2e {
namespace {

namespace fs = std::filesystem;
using testkit::EventOn;
using testkit::ReadHost;
using testkit::WriteHost;

// Today for vrn-ics; the events lie ahead of it.
constexpr const char* kToday = "2030-01-01 10:00:00";

enum class Kept { kAsItWas, kChanged, kDropped };

// What comes back from a partner: the event as it was, changed (to event), or nothing; and why.
struct Back {
  Kept kept = Kept::kAsItWas;
  EventRecord event = {};
  const char* why = "";
};

// An event of the calendar, and what each partner gives back of it.
struct PartnerCase {
  EventRecord event;
  Back calcurse = {};
  Back khal = {};
};

std::vector<PartnerCase> Cases() {
  // The holiday adder's one description of 49 characters: both partners drop the blanks behind
  // a summary, and it comes back filled to 50 as every other description.
  EventRecord fools = EventOn(20300401, "April Fools' Day").Category("HOL").Repeats('A').Notice(10);
  EventRecord fools_49 = fools;
  fools_49.Description.Assign("April Fools' Day" + std::string(33, ' '));
  constexpr const char* kNoBlanksBehind = "the blanks behind a summary are dropped";
  // calcurse has no categories, and no alarms on all-day events.
  constexpr const char* kNoCategories = "calcurse has no categories nor alarms of all-day events";
  return {
      {EventOn(20300110, "Dentist")},
      {EventOn(20300114, "9:30 Standup").Repeats('5').At(930)},
      // Off their rule: written as a first date and a series, joined again when read.
      {EventOn(20300112, "Five days from a Saturday").Repeats('5')},
      {EventOn(20300131, "Pay day").Repeats('M')},
      {EventOn(20300108, "7:30 PM Book club").Repeats('M').At(1930)},
      {EventOn(20300116, "Review").Repeats('B')},
      {EventOn(20300120, "Caf\x82 \xC9\xCD\xBB a,b;c\\d")},
      {fools_49,
       {Kept::kChanged, EventOn(20300401, "April Fools' Day").Repeats('A'), kNoBlanksBehind},
       {Kept::kChanged, fools, kNoBlanksBehind}},
      {EventOn(20300215, "Tax return").Category("HOL").Notice(5),
       {Kept::kChanged, EventOn(20300215, "Tax return"), kNoCategories}},
      // calcurse's alarm of a timed event is a flag, written back as 5 minutes before: no days.
      {EventOn(20300115, "2:15 PM Gym").Repeats('W').At(1415).Notice(1),
       {Kept::kChanged, EventOn(20300115, "2:15 PM Gym").Repeats('W').At(1415),
        "calcurse's alarm is a flag, written back as 5 minutes before"}},
      {EventOn(20300110, "12 midnight backup").Repeats('D').At(0),
       {Kept::kDropped, {}, "calcurse refuses repeating events at 00:00"}},
  };
}

class IcsPartnersE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    if (Missing("faketime")) GTEST_SKIP() << "faketime is not installed";
    for (const fs::path& dir : {home_, data_a_, data_b_, vdir_, home_ / ".config" / "khal"}) {
      fs::create_directories(dir);
    }
    WriteHost(home_ / ".config" / "khal" / "config", KhalConfig(vdir_));
    for (const fs::path& data : {data_a_, data_b_}) {
      WriteHost(data / "VRN_CAT.DAT", testkit::DefaultCategoryFile());
      WriteHost(data / "VRN_COL.DAT", testkit::DefaultColourFile());
    }
  }

  Outcome Sh(const std::string& command) const { return ShellAtHome(home_, command); }
  // vrn-ics (or vrn) in a data directory (C:\VRN of drive C: below root) at a fixed time.
  Outcome InData(const fs::path& data, const std::string& program, const std::string& args,
                 const char* when = kToday) const {
    return Sh("sh -c " + Quote("cd " + Quote(data.string()) +
                               " && VRN_DRIVE_C=" + Quote(data.parent_path().string()) + " " +
                               AtFixedTime(when) + Quote(program) + " " + args + " < /dev/null"));
  }

  void WriteEvents(const fs::path& data, const std::vector<EventRecord>& events) const {
    WriteHost(data / "VRN.DAT", testkit::EventFile(events));
  }
  static std::string Describe(const std::string& record) {
    return platform::Cp437ToUtf8(record.substr(1, static_cast<std::uint8_t>(record[0])));
  }

  // The round trip through a partner: export from A, into the partner and out of it (back), then
  // into the empty B. Compares B with what the cases say of the partner.
  void ExpectRoundTrip(Back PartnerCase::*partner, const std::string& back) {
    WriteEvents(data_b_, {});
    const Outcome imported = InData(data_b_, VRN_ICS_PROGRAM, "import " + Quote(back));
    ASSERT_EQ(imported.code, 0) << imported.out;
    std::multiset<std::string> expected;
    for (const PartnerCase& c : Cases()) {
      const Back& b = c.*partner;
      if (b.kept == Kept::kAsItWas) expected.insert(testkit::Str(c.event.Encode()));
      if (b.kept == Kept::kChanged) expected.insert(testkit::Str(b.event.Encode()));
    }
    const std::multiset<std::string> got = EventRecords(data_b_);
    for (const std::string& r : expected) {
      EXPECT_EQ(got.count(r), expected.count(r)) << "missing: " << Describe(r) << "\n"
                                                 << imported.out;
    }
    for (const PartnerCase& c : Cases()) {
      const Back& b = c.*partner;
      if (b.kept != Kept::kAsItWas) {
        EXPECT_EQ(got.count(testkit::Str(c.event.Encode())), 0u)
            << Describe(testkit::Str(c.event.Encode())) << ": " << b.why;
      }
    }
    EXPECT_EQ(got.size(), expected.size()) << imported.out;
  }

  // The dates the partner lists for each title, against the calendar's own for the events it
  // keeps: January to April 2030.
  void ExpectTheProgramsDates(Back PartnerCase::*partner,
                              const std::map<std::string, std::set<PackedDate>>& listed) {
    YearTypeTable year_types;
    FillYearTypeTable(year_types);
    for (const PartnerCase& c : Cases()) {
      std::string title = Describe(testkit::Str(c.event.Encode()));
      title.erase(title.find_last_not_of(' ') + 1);
      std::set<PackedDate> dates;
      for (PackedDate d = c.event.Date; d <= 20300430;) {
        dates.insert(d);
        const PackedDate next = StepOccurrence(year_types, c.event.Repetition, d);
        if (next == d) break;
        d = next;
      }
      const auto found = listed.find(title);
      if ((c.*partner).kept == Kept::kDropped) {
        EXPECT_EQ(found, listed.end()) << title << ": " << (c.*partner).why;
        continue;
      }
      ASSERT_NE(found, listed.end()) << title;
      EXPECT_EQ(found->second, dates) << title;
    }
  }

  testkit::TempDir tmp_{"vrn-ics-e2e"};
  fs::path root_ = tmp_.path();
  fs::path home_ = root_ / "home";
  fs::path data_a_ = root_ / "A" / "VRN";
  fs::path data_b_ = root_ / "B" / "VRN";
  fs::path vdir_ = root_ / "vdir";
};

// The lines of a program's output.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

std::vector<EventRecord> Events() {
  std::vector<EventRecord> events;
  for (const PartnerCase& c : Cases()) events.push_back(c.event);
  return events;
}

TEST_F(IcsPartnersE2e, Calcurse) {
  if (Missing("calcurse")) GTEST_SKIP() << "calcurse is not installed";
  WriteEvents(data_a_, Events());
  const std::string out = (root_ / "out.ics").string();
  ASSERT_EQ(InData(data_a_, VRN_ICS_PROGRAM, "export " + Quote(out)).code, 0);
  const fs::path dir = root_ / "calcurse";
  fs::create_directories(dir);
  // calcurse tells of the event it skipped and ends with 1 then.
  const Outcome taken = Sh("calcurse -D " + Quote(dir.string()) + " -i " + Quote(out));
  EXPECT_NE(taken.out.find("1 skipped"), std::string::npos) << taken.out;

  std::map<std::string, std::set<PackedDate>> listed;
  const Outcome query = Sh("calcurse -D " + Quote(dir.string()) +
                           " -Q --from 01/01/2030 --to 04/30/2030 --format-apt '%m\\n'"
                           " --format-recur-apt '%m\\n' --format-event '%m\\n'"
                           " --format-recur-event '%m\\n'");
  ASSERT_EQ(query.code, 0) << query.out;
  PackedDate day = 0;
  const std::regex header(R"((\d\d)/(\d\d)/(\d\d):)");
  for (const std::string& line : Lines(query.out)) {
    std::smatch m;
    if (std::regex_match(line, m, header)) {
      day = 20000000 + std::stoi(m[3]) * 10000 + std::stoi(m[1]) * 100 + std::stoi(m[2]);
    } else if (!line.empty()) {
      listed[line.substr(0, line.find_last_not_of(' ') + 1)].insert(day);
    }
  }
  ExpectTheProgramsDates(&PartnerCase::calcurse, listed);

  const std::string back = (root_ / "back.ics").string();
  ASSERT_EQ(Sh("calcurse -D " + Quote(dir.string()) + " -xical --export-uid > " + Quote(back)).code,
            0);
  ExpectRoundTrip(&PartnerCase::calcurse, back);
}

TEST_F(IcsPartnersE2e, Khal) {
  if (Missing("khal")) GTEST_SKIP() << "khal is not installed";
  WriteEvents(data_a_, Events());
  const std::string out = (root_ / "out.ics").string();
  ASSERT_EQ(InData(data_a_, VRN_ICS_PROGRAM, "export " + Quote(out)).code, 0);
  const Outcome taken = Sh("khal import --batch " + Quote(out));
  ASSERT_EQ(taken.code, 0) << taken.out;

  std::map<std::string, std::set<PackedDate>> listed;
  const Outcome list =
      Sh("khal list --format '{start-date}|{title}' --day-format '' 2030-01-01 2030-04-30");
  ASSERT_EQ(list.code, 0) << list.out;
  const std::regex item(R"((\d{4})-(\d\d)-(\d\d)\|(.*))");
  for (const std::string& line : Lines(list.out)) {
    std::smatch m;
    if (std::regex_match(line, m, item)) {
      std::string title = m[4];
      title.erase(title.find_last_not_of(' ') + 1);
      listed[title].insert(std::stoi(m[1]) * 10000 + std::stoi(m[2]) * 100 + std::stoi(m[3]));
    }
  }
  ExpectTheProgramsDates(&PartnerCase::khal, listed);

  // The vdir's files, one behind the other, as one file.
  std::string back_text;
  for (const auto& entry : fs::directory_iterator(vdir_)) back_text += ReadHost(entry.path());
  const fs::path back = root_ / "back.ics";
  WriteHost(back, back_text);
  ExpectRoundTrip(&PartnerCase::khal, back.string());
  // khal keeps the UIDs: back in the calendar they came from, every event is there already (the
  // one whose blanks behind its description khal dropped too: they are no part of its text).
  const Outcome again = InData(data_a_, VRN_ICS_PROGRAM, "import " + Quote(back.string()));
  EXPECT_EQ(again.code, 0);
  EXPECT_NE(again.out.find("0 imported, 0 skipped, " + std::to_string(Cases().size()) +
                           " already present"),
            std::string::npos)
      << again.out;
}

TEST_F(IcsPartnersE2e, KhalReadsTheHostsTimeZone) {
  if (Missing("khal")) GTEST_SKIP() << "khal is not installed";
  WriteEvents(data_a_,
              {EventOn(20300710, "9:30 Summer").At(930), EventOn(20300110, "9:30 Winter").At(930)});
  const std::string out = (root_ / "out.ics").string();
  ASSERT_EQ(InData(data_a_, VRN_ICS_PROGRAM, "export --timezone " + Quote(out)).code, 0);
  ASSERT_NE(ReadHost(out).find("DTSTART;TZID=Europe/Berlin:20300710T093000"), std::string::npos);
  ASSERT_EQ(Sh("khal import --batch " + Quote(out)).code, 0);
  // Read in another zone, the times are Berlin's: 7:30 UTC in summer, 8:30 in winter.
  const std::string list =
      Shell(HomeEnv(home_) +
            "TZ=UTC khal list --format '{start}|{title}' --day-format '' 2030-01-01 "
            "2030-12-31 2>&1");
  EXPECT_NE(list.find("2030-01-10 08:30|9:30 Winter"), std::string::npos) << list;
  EXPECT_NE(list.find("2030-07-10 07:30|9:30 Summer"), std::string::npos) << list;
}

// vrn's start-up moves past events on (and archives the one that passed); vrn-ics then gives the
// series their UIDs and their VEVENTs as before.
TEST_F(IcsPartnersE2e, UidsStayWhileVrnMovesTheEventsOn) {
  WriteEvents(data_a_,
              {EventOn(20300110, "Dentist"), EventOn(20300114, "9:30 Standup").Repeats('5').At(930),
               EventOn(20300131, "Pay day").Repeats('M').Notice(2)});
  const std::string before = (root_ / "before.ics").string();
  const std::string after = (root_ / "after.ics").string();
  ASSERT_EQ(InData(data_a_, VRN_ICS_PROGRAM, "export " + Quote(before)).code, 0);
  const Outcome vrn = InData(data_a_, VRN_PROGRAM, "-r", "2030-03-05 08:00:00");
  ASSERT_EQ(vrn.code, 0) << vrn.out;
  ASSERT_EQ(InData(data_a_, VRN_ICS_PROGRAM, "export " + Quote(after), "2030-03-05 08:05:00").code,
            0);
  const std::string old_text = ReadHost(before);
  const std::string new_text = ReadHost(after);
  // The Dentist has passed; the VEVENTs of the two series are those of before, to the byte.
  const std::size_t series = old_text.find("BEGIN:VEVENT", old_text.find("SUMMARY:Dentist"));
  const std::string kept = old_text.substr(series, old_text.find("END:VCALENDAR") - series);
  EXPECT_NE(new_text.find(kept), std::string::npos) << old_text << "\n----\n" << new_text;
  EXPECT_EQ(new_text.find("Dentist"), std::string::npos);
}

}  // namespace
}  // namespace vrn::e2e
