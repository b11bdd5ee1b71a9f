// vrn-ics sync as users run it: two machines, each with its data directory and its vdir, kept in
// step with one Radicale server (started here on a free loopback port, without authentication)
// by vdirsyncer with a configuration of each machine's own; khal as the second machine; and the
// sync and vdirsyncer killed at random instants. HOME and the XDG directories lie in a temporary
// directory, so that nothing of the machine's user is touched.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/event_table.h"
#include "partner_home.h"
#include "testkit/event_builder.h"
#include "testkit/host.h"
#include "testkit/vrn_data.h"
#include "tmux_session.h"

namespace vrn::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;
using testkit::EventOn;
using testkit::ReadHost;
using testkit::WriteHost;

// Sync and the export run with the clock fixed here by AtToday, so results don't depend on the day
// of the run. Every event of these tests is dated later than this.
constexpr const char* kToday = "2030-01-01 10:00:00";

// A port of the loopback interface that nothing listens on.
int FreePort() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  // The zeroed address leaves sin_port at 0, which makes bind choose a free port; getsockname then
  // tells which one it was.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  if (::bind(s, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
      ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    ::close(s);
    // SetUp asserts that the port is above 0, so this value ends the test there.
    return -1;
  }
  ::close(s);
  // The socket is closed by now, so that the server can bind the same port. The kernel gives it in
  // network byte order.
  return ntohs(address.sin_port);
}

bool Listening(int port) {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  // A connection to the loopback interface is refused at once while nobody listens, so SetUp can
  // poll with this until the server accepts.
  const bool up = ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(s);
  return up;
}

// Runs a program with its arguments in dir under the environment given (added to this one's),
// and kills it after delay unless it ended before. True when it was killed.
bool RunAndKill(const std::vector<std::string>& argv, const fs::path& dir,
                const std::map<std::string, std::string>& env, microseconds delay) {
  // The child sets up its directory, streams and environment itself, so the test process keeps its
  // own. A failed chdir (120) or exec (121) looks to the parent like a program that ended by
  // itself, and gives false.
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(120);
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(null, 2);
    for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> args;
    // execvp takes pointers to non-const characters but doesn't change them. They point into argv,
    // which lives until the exec replaces the process.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(121);
  }
  const auto deadline = steady_clock::now() + delay;
  int status = 0;
  for (;;) {
    // WNOHANG returns at once while the child runs, so this loop can watch for its end and for the
    // deadline together. A child that has ended is reaped here.
    if (::waitpid(pid, &status, WNOHANG) == pid) return false;
    if (steady_clock::now() >= deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      // The program may end between the last poll and the kill. The signal then changes nothing,
      // waitpid gives the normal exit status, and the answer is false.
      return WIFSIGNALED(status);
    }
    // The poll interval limits how exactly the delay is kept: the kill comes some 200 microseconds
    // late at worst, plus what the scheduler adds.
    std::this_thread::sleep_for(microseconds(200));
  }
}

// One machine: its data directory (C:\VRN of its drive C:), its vdir and vdirsyncer's files.
struct Machine {
  // The other paths derive from root, so two machines with different roots share nothing but the
  // server. VRN_DRIVE_C names root/C, the parent of Data().
  fs::path root;
  fs::path Data() const { return root / "C" / "VRN"; }
  fs::path Vdir() const { return root / "vdir"; }
  fs::path Config() const { return root / "vdirsyncer.conf"; }
};

// googletest builds a new fixture for each test, so each has its own directories, port and server.
// SetUp leaves both machines with an empty calendar and a vdir already paired with the server; the
// tests then change files and run the programs through the helpers below.
class IcsSyncE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test body from running, but TearDown is still called, with server_
    // at -1.
    for (const char* program : {"faketime", "radicale", "vdirsyncer"}) {
      if (Missing(program)) GTEST_SKIP() << program << " is not installed";
    }
    fs::create_directories(home_ / ".config" / "khal");
    const fs::path collection = store_ / "collection-root" / "varnel" / "calendar";
    fs::create_directories(collection);
    WriteHost(collection / ".Radicale.props", "{\"tag\": \"VCALENDAR\"}");
    port_ = FreePort();
    ASSERT_GT(port_, 0);
    server_ = ::fork();
    // In the child the configuration file is /dev/null, so only the options on the command line
    // set the storage, the port and the lack of authentication.
    if (server_ == 0) {
      const int null = ::open("/dev/null", O_RDWR);
      ::dup2(null, 0);
      ::dup2(null, 1);
      ::dup2(null, 2);
      ::setenv("HOME", home_.c_str(), 1);
      const std::string hosts = "localhost:" + std::to_string(port_);
      ::execlp("radicale", "radicale", "-C", "/dev/null", "--storage-filesystem-folder",
               store_.c_str(), "--server-hosts", hosts.c_str(), "--auth-type", "none", nullptr);
      ::_exit(121);
    }
    // The server needs a moment before it accepts connections, and discover below needs it to
    // answer. The wait ends as soon as it does, or after 20 seconds.
    const auto until = steady_clock::now() + seconds(20);
    while (!Listening(port_) && steady_clock::now() < until) {
      std::this_thread::sleep_for(milliseconds(50));
    }
    ASSERT_TRUE(Listening(port_)) << "radicale did not start";
    for (const Machine* m : {&a_, &b_}) {
      fs::create_directories(m->Data());
      fs::create_directories(m->Vdir());
      WriteHost(m->Data() / "VRN_CAT.DAT", testkit::DefaultCategoryFile());
      WriteHost(m->Data() / "VRN_COL.DAT", testkit::DefaultColourFile());
      WriteHost(m->Data() / "VRN.DAT", testkit::EventFile({}));
      WriteHost(m->Config(), VdirsyncerConfig(*m));
      // vdirsyncer refuses to sync a pair it has not discovered, so this must come before the
      // first sync and after the configuration is written.
      const Outcome discovered = Vdirsyncer(*m, "discover");
      ASSERT_EQ(discovered.code, 0) << discovered.out;
    }
  }
  void TearDown() override {
    // The check matters: server_ stays -1 after a skip or an early failure, and kill with -1 would
    // signal every process the user may signal.
    if (server_ > 0) {
      ::kill(server_, SIGTERM);
      ::waitpid(server_, nullptr, 0);
    }
  }

  // The configuration that the README gives, for one machine.
  std::string VdirsyncerConfig(const Machine& m) const {
    // The status directory, where vdirsyncer remembers what it last synced, lies under the
    // machine's root, so A and B each have their own. With collections = null the two storages are
    // paired directly, without subdirectories; in a conflict the server (b) wins.
    return "[general]\nstatus_path = \"" + (m.root / "status").string() +
           "/\"\n\n"
           "[pair varnel]\na = \"varnel_local\"\nb = \"varnel_remote\"\ncollections = null\n"
           "conflict_resolution = \"b wins\"\n\n"
           "[storage varnel_local]\ntype = \"filesystem\"\npath = \"" +
           m.Vdir().string() +
           "/\"\nfileext = \".ics\"\n\n"
           "[storage varnel_remote]\ntype = \"caldav\"\nurl = \"http://localhost:" +
           std::to_string(port_) + "/varnel/calendar/\"\n";
  }
  Outcome Sh(const std::string& command) const { return ShellAtHome(home_, command); }
  // With standard input from /dev/null a question from vdirsyncer meets the end of input instead
  // of holding up the test.
  Outcome Vdirsyncer(const Machine& m, const std::string& command) const {
    return Sh("vdirsyncer -c " + Quote(m.Config().string()) + " " + command + " < /dev/null");
  }
  // For RunAndKill, which calls the program without a shell: nothing is quoted, and the
  // AtFixedTime prefix that Sync adds is absent.
  std::vector<std::string> SyncArgs(const Machine& m) const {
    return {VRN_ICS_PROGRAM, "sync", m.Vdir().string()};
  }
  // A prefix for a shell command: the caller appends the quoted program name directly to it.
  std::string AtToday(const Machine& m) const {
    return "VRN_DRIVE_C=" + Quote((m.root / "C").string()) + " " + AtFixedTime(kToday);
  }
  Outcome Sync(const Machine& m, const std::string& options = "") const {
    // Paths are quoted for the inner shell, and the whole command once more for the outer one. The
    // && keeps the program from running in another directory when the cd fails.
    return Sh("sh -c " + Quote("cd " + Quote(m.Data().string()) + " && " + AtToday(m) +
                               Quote(VRN_ICS_PROGRAM) + " sync " + Quote(m.Vdir().string()) + " " +
                               options + " < /dev/null"));
  }
  // Both ways through the server: the vdir with the server, the calendar with the vdir, and the
  // vdir with the server again, as the README's unit runs them.
  void SyncThrough(const Machine& m) const {
    // A failed ASSERT leaves only this function: the remaining steps are skipped, but the calling
    // test goes on, with the failure recorded.
    const Outcome before = Vdirsyncer(m, "sync");
    ASSERT_EQ(before.code, 0) << before.out;
    const Outcome sync = Sync(m);
    ASSERT_EQ(sync.code, 0) << sync.out;
    const Outcome after = Vdirsyncer(m, "sync");
    ASSERT_EQ(after.code, 0) << after.out;
  }

  // A multiset ignores the order of the records, which may differ between machines, but still
  // shows an event that is there twice.
  static std::multiset<std::string> Records(const Machine& m) { return EventRecords(m.Data()); }
  static std::multiset<std::string> Descriptions(const Machine& m) {
    std::multiset<std::string> out;
    for (const std::string& r : Records(m)) {
      // The first byte of a record is the length of the description and the text follows: a 7 and
      // then "Dentist". The cast keeps a length above 127 from turning negative where char is
      // signed.
      std::string text = r.substr(1, static_cast<std::uint8_t>(r[0]));
      // Trailing blanks are padding here. For a text of blanks alone find_last_not_of gives npos,
      // and npos + 1 is 0, so an empty string remains.
      out.insert(text.substr(0, text.find_last_not_of(' ') + 1));
    }
    return out;
  }
  // The SUMMARY of every file in a directory (the server's collection, a vdir), and the UIDs.
  static std::multiset<std::string> Summaries(const fs::path& dir, const char* what = "SUMMARY:") {
    std::multiset<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) {
      // Names with a leading dot, such as .Radicale.props, and subdirectories are not calendar
      // entries.
      if (e.path().filename().string()[0] == '.' || !e.is_regular_file()) continue;
      const std::string text = ReadHost(e.path());
      for (std::size_t at = text.find(what); at != std::string::npos;
           at = text.find(what, at + 1)) {
        // Only a match at the start of a line counts, so "UID:" inside a longer property name or a
        // text is passed over.
        if (at > 0 && text[at - 1] != '\n') continue;
        // The name stays in the result, as in "SUMMARY:Buy milk". The text ends at the first line
        // break, so a folded line would give only its first part.
        out.insert(text.substr(at, text.find_first_of("\r\n", at) - at));
      }
    }
    return out;
  }
  // A name the replaces of vrn-ics or vdirsyncer left behind in a directory.
  static std::vector<std::string> Leftovers(const fs::path& dir) {
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir)) {
      const std::string name = e.path().filename().string();
      if (name.find(".new-") != std::string::npos) left.push_back(name);
    }
    return left;
  }
  fs::path Collection() const { return store_ / "collection-root" / "varnel" / "calendar"; }
  // Where a line stands in a text (ended by CR LF, or LF as vdirsyncer writes the files it gets).
  static std::size_t LineAt(const std::string& text, const std::string& line) {
    // Only a whole line matches: "SUMMARY:Event 1" is not found in "SUMMARY:Event 10", because a
    // line break must follow. A last line without a break doesn't match either.
    for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) {
      const std::size_t end = at + line.size();
      if ((at == 0 || text[at - 1] == '\n') && end < text.size() &&
          (text[end] == '\r' || text[end] == '\n')) {
        return at;
      }
    }
    return std::string::npos;
  }
  // Changes a file's SUMMARY as another calendar would.
  static void Retitle(const fs::path& file, const std::string& from, const std::string& to) {
    std::string text = ReadHost(file);
    const std::size_t at = LineAt(text, "SUMMARY:" + from);
    ASSERT_NE(at, std::string::npos) << file;
    // The 8 is the length of "SUMMARY:". For "April Fools' Day" 16 + 8 = 24 characters are
    // replaced; the UID and all other lines stay, so it remains the same event.
    text.replace(at, from.size() + 8, "SUMMARY:" + to);
    WriteHost(file, text);
  }
  static fs::path FileWith(const fs::path& dir, const std::string& line) {
    for (const auto& e : fs::directory_iterator(dir)) {
      // A file with "-first" in its name is passed over even when it holds the line.
      if (LineAt(ReadHost(e.path()), line) != std::string::npos &&
          e.path().filename().string().find("-first") == std::string::npos) {
        return e.path();
      }
    }
    // ASSERT can't be used in a function that returns a value, so the failure is recorded and an
    // empty path returned.
    ADD_FAILURE() << "no file holds " << line;
    return {};
  }

  // Members are initialised in the order of their declaration: tmp_ must come before root_, and
  // root_ before the paths and machines built from it.
  testkit::TempDir tmp_{"vrn-sync-e2e"};
  fs::path root_ = tmp_.path();
  fs::path home_ = root_ / "home";
  fs::path store_ = root_ / "radicale";
  Machine a_{root_ / "A"};
  Machine b_{root_ / "B"};
  int port_ = -1;
  pid_t server_ = -1;
};

// What got has beyond expected ("+") and lacks of it ("-"), one line each.
std::string Difference(const std::multiset<std::string>& got,
                       const std::multiset<std::string>& expected) {
  std::string text;
  // The set visits each distinct text once, so one that is there three times instead of once gives
  // a single "+" line. Equal multisets give an empty string.
  for (const std::string& s : std::set<std::string>(got.begin(), got.end())) {
    if (got.count(s) > expected.count(s)) text += "+ " + s + "\n";
  }
  for (const std::string& s : std::set<std::string>(expected.begin(), expected.end())) {
    if (expected.count(s) > got.count(s)) text += "- " + s + "\n";
  }
  return text;
}

// TwoMachinesThroughRadicale edits this list by position: it expects the Dentist first and April
// Fools' Day fifth.
std::vector<EventRecord> Calendar() {
  return {EventOn(20300110, "Dentist").Notice(3),
          EventOn(20300112, "Five days from a Saturday").Repeats('5'),
          EventOn(20300115, "2:15 PM Gym").Repeats('W').At(1415),
          EventOn(20300131, "Pay day").Repeats('M'),
          EventOn(20300401, "April Fools' Day").Category("HOL").Repeats('A').Notice(10),
          EventOn(20300220, "Tax return").Notice(5)};
}

// vrn-ics must leave this entry alone, while vdirsyncer still has to carry it to the server and
// the other machine.
const char* const kTodo =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Phone//EN\r\nBEGIN:VTODO\r\nUID:todo@phone\r\n"
    "SUMMARY:Buy milk\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";
// The VTIMEZONE stands behind the event that refers to it, so the zone is not yet known when
// DTSTART is read. On 5 February New York is at -0500, which makes 09:00 there 14:00 UTC.
const char* const kZoned =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Phone//EN\r\nBEGIN:VEVENT\r\nUID:call@phone\r\n"
    "DTSTAMP:20300101T000000Z\r\nDTSTART;TZID=America/New_York:20300205T090000\r\n"
    "DTEND;TZID=America/New_York:20300205T100000\r\nSUMMARY:Call New York\r\nEND:VEVENT\r\n"
    "BEGIN:VTIMEZONE\r\nTZID:America/New_York\r\nBEGIN:STANDARD\r\nDTSTART:19701101T020000\r\n"
    "RRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU\r\nTZOFFSETFROM:-0400\r\nTZOFFSETTO:-0500\r\n"
    "END:STANDARD\r\nBEGIN:DAYLIGHT\r\nDTSTART:19700308T020000\r\n"
    "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU\r\nTZOFFSETFROM:-0500\r\nTZOFFSETTO:-0400\r\n"
    "END:DAYLIGHT\r\nEND:VTIMEZONE\r\nEND:VCALENDAR\r\n";

TEST_F(IcsSyncE2e, TwoMachinesThroughRadicale) {
  WriteHost(a_.Data() / "VRN.DAT", testkit::EventFile(Calendar()));
  // Only the exit code of the export counts here; a.ics is not read again.
  const Outcome exported =
      Sh("sh -c " + Quote("cd " + Quote(a_.Data().string()) + " && " + AtToday(a_) +
                          Quote(VRN_ICS_PROGRAM) + " export " + Quote((root_ / "a.ics").string())));
  ASSERT_EQ(exported.code, 0) << exported.out;
  // A goes first to fill the server. B starts with an empty calendar, so all it holds afterwards
  // came through the server.
  SyncThrough(a_);
  SyncThrough(b_);
  EXPECT_EQ(Records(b_), Records(a_));

  // B edits one (a new event to the UIDs), deletes one and adds one; a phone adds one with a
  // time zone and a to-do.
  std::vector<EventRecord> edited = Calendar();
  edited.erase(edited.begin());  // the Dentist deleted
  // After the erase April Fools' Day has moved from index 4 to 3.
  edited[3] = EventOn(20300401, "April Fools' Day, again").Category("HOL").Repeats('A').Notice(10);
  edited.push_back(EventOn(20300301, "Party"));  // added
  WriteHost(b_.Data() / "VRN.DAT", testkit::EventFile(edited));
  WriteHost(b_.Vdir() / "todo@phone.ics", kTodo);
  WriteHost(b_.Vdir() / "call@phone.ics", kZoned);
  // Sync is called alone, not through SyncThrough, because its output is checked below; the
  // vdirsyncer run after it takes the result to the server.
  const Outcome b_sync = Sync(b_);
  ASSERT_EQ(b_sync.code, 0) << b_sync.out;
  EXPECT_NE(b_sync.out.find("left alone: todo@phone.ics (VTODO is not supported)"),
            std::string::npos)
      << b_sync.out;
  EXPECT_NE(b_sync.out.find("calendar: added \"Call New York\""), std::string::npos) << b_sync.out;
  ASSERT_EQ(Vdirsyncer(b_, "sync").code, 0);

  SyncThrough(a_);
  EXPECT_EQ(Records(a_), Records(b_));
  // 09:00 in New York is 14:00 UTC, so the 1500 in front of the title shows the time converted to
  // a local time one hour ahead of UTC.
  EXPECT_EQ(Descriptions(a_),
            (std::multiset<std::string>{"Five days from a Saturday", "2:15 PM Gym", "Pay day",
                                        "April Fools' Day, again", "Tax return", "Party",
                                        "1500 Call New York"}));
  // The to-do is still on the server and in both vdirs; nothing is there twice.
  const std::multiset<std::string> server = Summaries(Collection());
  EXPECT_EQ(server.count("SUMMARY:Buy milk"), 1u);
  EXPECT_EQ(Summaries(a_.Vdir()).count("SUMMARY:Buy milk"), 1u);
  // Two files with the same UID would mean that an event was uploaded twice, even if their titles
  // differ.
  const std::multiset<std::string> uids = Summaries(Collection(), "UID:");
  for (const std::string& uid : uids) EXPECT_EQ(uids.count(uid), 1u) << uid;
  EXPECT_EQ(Summaries(a_.Vdir()), server);
  EXPECT_EQ(Summaries(b_.Vdir()), server);
  // One more round changes nothing.
  const Outcome again = Sync(a_);
  EXPECT_NE(again.out.find("0 added, 0 changed, 0 deleted in the calendar; 0 added, 0 changed, 0 "
                           "deleted"),
            std::string::npos)
      << again.out;
}

TEST_F(IcsSyncE2e, KhalAsTheSecondMachine) {
  if (Missing("khal")) GTEST_SKIP() << "khal is not installed";
  WriteHost(home_ / ".config" / "khal" / "config", KhalConfig(b_.Vdir()));
  WriteHost(a_.Data() / "VRN.DAT", testkit::EventFile(Calendar()));
  SyncThrough(a_);
  // B has no vrn-ics run in this test: khal works directly on the vdir that vdirsyncer fills.
  ASSERT_EQ(Vdirsyncer(b_, "sync").code, 0);
  // khal adds two events, one in another zone; one of A's is edited, one deleted.
  ASSERT_EQ(Sh("khal new -a main 2030-02-07 18:00 19:00 Khal dinner").code, 0);
  const Outcome zoned = Sh("khal new -a main 2030-02-08 09:00 10:00 America/New_York Khal call");
  ASSERT_EQ(zoned.code, 0) << zoned.out;
  Retitle(FileWith(b_.Vdir(), "SUMMARY:April Fools' Day"), "April Fools' Day", "Fools' Day");
  fs::remove(FileWith(b_.Vdir(), "SUMMARY:Tax return"));
  // The order matters: B's changes must reach the server before A fetches them. The three steps on
  // A are those of SyncThrough, written out to keep the output of the sync for the messages below.
  ASSERT_EQ(Vdirsyncer(b_, "sync").code, 0);
  ASSERT_EQ(Vdirsyncer(a_, "sync").code, 0);
  const Outcome synced = Sync(a_);
  ASSERT_EQ(synced.code, 0) << synced.out;
  ASSERT_EQ(Vdirsyncer(a_, "sync").code, 0);
  EXPECT_EQ(Descriptions(a_), (std::multiset<std::string>{"Dentist", "Five days from a Saturday",
                                                          "2:15 PM Gym", "Pay day", "Fools' Day",
                                                          "1800 Khal dinner", "1500 Khal call"}))
      << synced.out;
  const Outcome listed = Sh("khal list --format '{title}' --day-format '' 2030-01-01 2030-12-31");
  // "Fools' Day" is also part of the old title, so this check alone proves little; the next one
  // makes sure that the old title is gone.
  EXPECT_NE(listed.out.find("Fools' Day"), std::string::npos) << listed.out;
  EXPECT_EQ(listed.out.find("April Fools' Day"), std::string::npos) << listed.out;
  EXPECT_EQ(Summaries(a_.Vdir()), Summaries(Collection()));
}

// vrn-ics sync and vdirsyncer killed (SIGKILL) at random instants while both sides have changes
// to bring over (and one more on each side before every run); then normal runs. VRN_CRASH_RUNS
// sets the number of killed runs (default 12), VRN_CRASH_SEED the seed (default: the clock).
TEST_F(IcsSyncE2e, KilledSyncsNeitherLoseNorDoubleAnEvent) {
  const char* runs_text = std::getenv("VRN_CRASH_RUNS");
  // A value that is not a number gives 0 from atoi, and then no run is killed.
  const int runs = runs_text ? std::atoi(runs_text) : 12;
  const char* seed_text = std::getenv("VRN_CRASH_SEED");
  const unsigned seed = seed_text ? static_cast<unsigned>(std::strtoul(seed_text, nullptr, 10))
                                  : static_cast<unsigned>(::time(nullptr));
  // The seed is recorded so that a failed run can be tried again with the same delays, though the
  // programs may be at another point when the kill comes. A seed above the range of int appears
  // negative.
  RecordProperty("seed", static_cast<int>(seed));
  std::mt19937 random(seed);

  std::vector<EventRecord> events;
  for (int i = 0; i < 60; ++i) {
    // The day stays within 1 to 28, valid in any month: i = 0 gives 20300201, i = 27 gives
    // 20300228, i = 28 gives 20300301 and i = 59 gives 20300404.
    events.push_back(EventOn(20300101 + (i % 28) + 100 * (1 + i / 28), "Event " + std::to_string(i))
                         .Repeats(i % 10 == 0 ? 'W' : ' ')
                         .Unpadded());
  }
  WriteHost(a_.Data() / "VRN.DAT", testkit::EventFile(events));
  // This round must be complete before the edits, so that both sides know the 60 events and what
  // follows counts as changes and deletions.
  SyncThrough(a_);
  // Here: 5 deleted, 5 added. There: 5 changed, 5 deleted, 5 added.
  std::multiset<std::string> expected;
  // Each kind of edit has its own range of numbers, so that no event is changed on both sides: 0
  // to 4 are deleted here, 5 to 9 changed and 10 to 14 deleted in the vdir.
  std::vector<EventRecord> here;
  for (int i = 0; i < 60; ++i) {
    if (i >= 5) here.push_back(events[static_cast<std::size_t>(i)]);
  }
  for (int i = 0; i < 5; ++i)
    here.push_back(EventOn(20300601 + i, "Here " + std::to_string(i)).Unpadded());
  WriteHost(a_.Data() / "VRN.DAT", testkit::EventFile(here));
  for (int i = 5; i < 10; ++i) {
    Retitle(FileWith(a_.Vdir(), "SUMMARY:Event " + std::to_string(i)), "Event " + std::to_string(i),
            "Changed " + std::to_string(i));
  }
  for (int i = 10; i < 15; ++i)
    fs::remove(FileWith(a_.Vdir(), "SUMMARY:Event " + std::to_string(i)));
  for (int i = 0; i < 5; ++i) {
    WriteHost(a_.Vdir() / ("there" + std::to_string(i) + ".ics"),
              "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//x//EN\r\nBEGIN:VEVENT\r\nUID:there" +
                  std::to_string(i) + "@x\r\nDTSTART;VALUE=DATE:2030070" + std::to_string(i + 1) +
                  "\r\nSUMMARY:There " + std::to_string(i) + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
  }
  // Expected are 5 changed and 45 untouched events (15 to 59), and with the 10 new ones below 60
  // again.
  for (int i = 0; i < 60; ++i) {
    if (i >= 5 && i < 10) {
      expected.insert("Changed " + std::to_string(i));
    } else if (i >= 15) {
      expected.insert("Event " + std::to_string(i));
    }
  }
  for (int i = 0; i < 5; ++i) {
    expected.insert("Here " + std::to_string(i));
    expected.insert("There " + std::to_string(i));
  }

  std::map<std::string, std::string> env = HomeEnvironment(home_);
  // Not quoted, unlike in AtToday, because setenv takes the value as it is.
  env["VRN_DRIVE_C"] = (a_.root / "C").string();
  // Up to 25 milliseconds for vrn-ics and up to 0.9 seconds for vdirsyncer. A delay near 0 may
  // kill the child before its program has even started.
  std::uniform_int_distribution<int> sync_delay(0, 25000);
  std::uniform_int_distribution<int> vdirsyncer_delay(0, 900000);
  int killed = 0;
  for (int run = 0; run < runs; ++run) {
    // An event more here (behind the others in VRN.DAT, which vrn-ics reads as it is) and there.
    const std::string round = "Round " + std::to_string(run);
    // The table is read anew in each round, because the killed sync before it may already have
    // written changes to it.
    std::string table = ReadHost(a_.Data() / "VRN.DAT");
    // The count is 16 bits with the low byte first: the bytes 0x2C 0x01 give 300. Without the
    // casts a byte above 127 could turn negative.
    const int count = static_cast<std::uint8_t>(table[0]) | static_cast<std::uint8_t>(table[1])
                                                                << 8;
    // Records of 63 bytes follow a header of 16, so with a count of 60 the new one goes to offset
    // 16 + 60 * 63 = 3796. replace overwrites what stands in that slot, or appends when the file
    // ends exactly there.
    table.replace(
        16 + static_cast<std::size_t>(count) * 63, 63,
        testkit::Str(
            EventRecord(EventOn(20300801 + run % 28, round + " here").Unpadded()).Encode()));
    table[0] = static_cast<char>((count + 1) & 0xFF);
    table[1] = static_cast<char>((count + 1) >> 8);
    WriteHost(a_.Data() / "VRN.DAT", table);
    WriteHost(a_.Vdir() / ("round" + std::to_string(run) + ".ics"),
              "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//x//EN\r\nBEGIN:VEVENT\r\nUID:round" +
                  std::to_string(run) + "@x\r\nDTSTART;VALUE=DATE:203009" +
                  std::to_string(10 + run % 18) + "\r\nSUMMARY:" + round +
                  " there\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    // Both count as expected whether or not the run is killed: an interruption may delay an event
    // but not lose it.
    expected.insert(round + " here");
    expected.insert(round + " there");
    // Every third run kills vdirsyncer instead of vrn-ics: of 12 runs those numbered 2, 5, 8 and
    // 11.
    if (run % 3 == 2) {
      killed += RunAndKill({"vdirsyncer", "-c", a_.Config().string(), "sync"}, a_.Data(), env,
                           microseconds(vdirsyncer_delay(random)))
                    ? 1
                    : 0;
    } else {
      killed += RunAndKill(SyncArgs(a_), a_.Data(), env, microseconds(sync_delay(random))) ? 1 : 0;
    }
  }
  // Recorded but not checked, since a program may well finish before its delay is over.
  RecordProperty("killed", killed);
  // Nothing interrupts these two rounds, and both must succeed on whatever state the killed runs
  // left behind.
  SyncThrough(a_);
  SyncThrough(a_);
  EXPECT_EQ(Difference(Descriptions(a_), expected), "") << "seed " << seed;
  std::multiset<std::string> summaries;
  // Summaries keeps the property name in its results, so the expected titles get it too.
  for (const std::string& d : expected) summaries.insert("SUMMARY:" + d);
  EXPECT_EQ(Difference(Summaries(a_.Vdir()), summaries), "") << "seed " << seed;
  EXPECT_EQ(Difference(Summaries(Collection()), summaries), "") << "seed " << seed;
  // Temporary files of the killed runs must be gone as well after the normal rounds, from the vdir
  // and from the data directory.
  EXPECT_EQ(Leftovers(a_.Vdir()), std::vector<std::string>{}) << "seed " << seed;
  EXPECT_EQ(Leftovers(a_.Data()), std::vector<std::string>{}) << "seed " << seed;
}

}  // namespace
}  // namespace vrn::e2e
