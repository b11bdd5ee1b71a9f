// Crash consistency: `vrn -r`, `vrndat--` and `vrn -e` as built, killed (SIGKILL) at random
// instants over and over on one data directory that holds past events, then one run that ends
// normally. The Event section runs are killed in the display by category (where the other
// categories wait in VRN_TMP.DAT), or visit the list of past events and end (where a VRN_TMP.DAT
// left behind would come back into the table). Then VRN.DAT must load and hold every event once,
// every past occurrence must be in the archive exactly once and out of VRN.DAT, and no
// replacement or parked file may be left. VRN_CRASH_RUNS sets the number of killed runs
// (default 24) and VRN_CRASH_SEED the random seed (default: the clock).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <vector>

#include "core/event_table.h"
#include "core/side_records.h"
#include "testkit/event_builder.h"
#include "testkit/host.h"
#include "testkit/vrn_data.h"

namespace vrn::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

// The host's date today and some days before, as PackedDate.
PackedDate DaysFromToday(int days) {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  ::localtime_r(&now, &tm);
  const year_month_day today{year{tm.tm_year + 1900}, month{static_cast<unsigned>(tm.tm_mon + 1)},
                             day{static_cast<unsigned>(tm.tm_mday)}};
  const year_month_day then{sys_days{today} + std::chrono::days{days}};
  return static_cast<int>(then.year()) * 10000 + static_cast<int>(unsigned(then.month())) * 100 +
         static_cast<int>(unsigned(then.day()));
}

using Occurrence = std::tuple<std::string, PackedDate>;

// Runs a program in the data directory; kills it after delay unless it ended before. stdin is
// /dev/null, or (waits) a pipe that holds the keys and then stays open (the program waits at its
// next prompt). True when killed.
bool RunAndKill(const std::string& program, const std::vector<std::string>& args,
                const fs::path& drive_c, const fs::path& data, microseconds delay, bool waits,
                int* exit_status, std::string_view keys = {}) {
  int never[2] = {-1, -1};
  if (waits && ::pipe(never) != 0) std::abort();
  if (waits && ::write(never[1], keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) {
    std::abort();
  }
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(data.c_str()) != 0) ::_exit(120);
    const int in = waits ? never[0] : ::open("/dev/null", O_RDONLY);
    const int out = ::open("/dev/null", O_WRONLY);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(out, 2);
    ::setenv("VRN_DRIVE_C", drive_c.c_str(), 1);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(121);
  }
  if (waits) ::close(never[0]);
  const auto deadline = steady_clock::now() + delay;
  int status = 0;
  bool killed = false;
  for (;;) {
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) break;
    if (steady_clock::now() >= deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      killed = WIFSIGNALED(status);
      break;
    }
    std::this_thread::sleep_for(microseconds(50));
  }
  if (waits) ::close(never[1]);
  *exit_status = status;
  return killed;
}

TEST(CrashConsistency, KilledRunsNeitherLoseNorDuplicateEvents) {
  const char* runs_text = std::getenv("VRN_CRASH_RUNS");
  const int runs = runs_text ? std::atoi(runs_text) : 24;
  const char* seed_text = std::getenv("VRN_CRASH_SEED");
  const unsigned seed = seed_text ? static_cast<unsigned>(std::strtoul(seed_text, nullptr, 10))
                                  : static_cast<unsigned>(::time(nullptr));
  std::mt19937 random(seed);
  RecordProperty("seed", static_cast<int>(seed));

  testkit::TempDir drive_c("vrn-crash");
  const fs::path data = drive_c.path() / "VRN";
  fs::create_directories(data);
  testkit::WriteHost(data / "VRN_CAT.DAT", testkit::DefaultCategoryFile());
  testkit::WriteHost(data / "VRN_COL.DAT", testkit::DefaultColourFile());

  // Past events, noticed and missed, one-time and repeating, and events to come.
  std::vector<EventRecord> events;
  std::map<Occurrence, int> past;
  for (int k = 1; k <= 60; ++k) {
    const char repetition = k % 10 == 0 ? 'W' : (k % 15 == 0 ? 'A' : ' ');
    events.push_back(testkit::EventOn(DaysFromToday(-k), "Past " + std::to_string(k))
                         .Unpadded()
                         .Repeats(repetition)
                         .Notice(k % 4 == 0 ? 3 : 30));
    ++past[{events.back().Description.Text(), events.back().Date}];
  }
  // Some of them holidays: the display by category shows those and parks the others.
  for (int k = 1; k <= 20; ++k) {
    events.push_back(testkit::EventOn(DaysFromToday(k), "Coming " + std::to_string(k))
                         .Category(k % 3 == 0 ? "HOL" : "MSC")
                         .Unpadded());
  }
  // In date order, as the program keeps the file.
  std::sort(events.begin(), events.end(),
            [](const EventRecord& a, const EventRecord& b) { return a.Date < b.Date; });
  testkit::WriteHost(data / "VRN.DAT", testkit::EventFile(events));

  const std::string vrn = VRN_PROGRAM;
  const std::string adder = VRNDAT_PROGRAM;
  // The Event section's keys: Alt-D and the category shows the holidays alone, and the section
  // waits there (at times after an edit has moved the first event shown into the other category,
  // which parks it); Alt-V shows the list of past events, Alt-E and Y end the run from it.
  const std::vector<std::string> category_views = {
      "\x1b"
      "dHOL\r",
      "\x1b"
      "dHOL\re1\ry\r\rmsc\r",
      "\x1b"
      "dMSC\re1\ry\r\rhol\r"};
  const std::string past_view =
      "\x1b"
      "v\x1b"
      "ey";
  int kills = 0;
  int parked_left = 0;
  for (int run = 0; run < runs; ++run) {
    // After a kill in the display by category, the list of past events comes next at times.
    const bool left_parked = fs::exists(data / "VRN_TMP.DAT");
    parked_left += left_parked ? 1 : 0;
    const int kind = left_parked && random() % 2 == 0 ? 4 : static_cast<int>(random() % 6);
    const bool holidays = kind == 0;
    const bool event_section = kind == 1 || kind == 2 || kind == 4;
    // A run that waits at its first prompt has archived but not saved VRN.DAT (as one ended
    // by Ctrl-C there); one whose input has ended runs through, and is killed anywhere on the
    // way, the writes of the archive and of VRN.DAT included. The Event section runs are killed
    // anywhere from the start to well after the display by category has begun (and its edit has
    // ended), or to after the end from the list of past events (its exit question alone pauses
    // 400 ms).
    const bool waits = event_section || random() % 2 == 0;
    const microseconds delay(random() % (kind == 4       ? 1500000
                                         : event_section ? 1000000
                                         : waits         ? 60000
                                                         : 900000));
    const std::string& keys = kind == 4 ? past_view : category_views[random() % 3];
    int status = 0;
    const std::string& program = holidays ? adder : vrn;
    const std::vector<std::string> args = holidays        ? std::vector<std::string>{}
                                          : event_section ? std::vector<std::string>{"-e"}
                                                          : std::vector<std::string>{"-r"};
    if (RunAndKill(program, args, drive_c.path(), data, delay, waits, &status,
                   event_section ? std::string_view(keys) : std::string_view())) {
      ++kills;
    }
  }
  int status = 0;
  ASSERT_FALSE(RunAndKill(vrn, {"-r"}, drive_c.path(), data, seconds(20), false, &status));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  RecordProperty("kills", kills);
  std::printf("crash test: %d runs, %d killed, %d left parked events, seed %u\n", runs, kills,
              parked_left, seed);

  // VRN.DAT loads, and holds nothing from the past.
  const std::string image = testkit::ReadHost(data / "VRN.DAT");
  ASSERT_EQ(image.size(), EventTable::kSize);
  auto table = std::make_unique<EventTable>();
  table->DecodeFrom(std::span(reinterpret_cast<const std::uint8_t*>(image.data()), image.size()));
  ASSERT_GE(table->Count, 0);
  ASSERT_LE(table->Count, EventTable::kMaxEvents);
  std::map<std::string, int> kept;
  for (int i = 1; i <= table->Count; ++i) {
    const EventRecord& e = table->Slot(i);
    EXPECT_FALSE(EventIsInvalid(e)) << i;
    EXPECT_GE(e.Date, DaysFromToday(0)) << e.Description.Text();
    // An edit fills the description with blanks to its 50 characters.
    std::string text = e.Description.Text();
    text.erase(text.find_last_not_of(' ') + 1);
    ++kept[text];
  }
  for (const auto& [text, n] : kept) EXPECT_EQ(n, 1) << text;  // holidays added once at most
  for (int k = 1; k <= 20; ++k) EXPECT_EQ(kept["Coming " + std::to_string(k)], 1) << k;

  // Every past occurrence in the archive exactly once.
  const std::string archive = testkit::ReadHost(data / "VRN_OLD.DAT");
  ASSERT_GE(archive.size(), EventRecord::kSize);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(archive.data());
  const std::optional<std::int32_t> count = ParseCountRecord(std::span(bytes, EventRecord::kSize));
  ASSERT_TRUE(count);
  ASSERT_EQ(static_cast<std::size_t>(*count + 1) * EventRecord::kSize, archive.size());
  std::map<Occurrence, int> archived;
  for (int k = 1; k <= *count; ++k) {
    const EventRecord e =
        EventRecord::Decode(std::span(bytes + k * EventRecord::kSize, EventRecord::kSize));
    ++archived[{e.Description.Text(), e.Date}];
  }
  EXPECT_EQ(archived, past);

  // No replacement or parked file is left behind.
  for (const auto& entry : fs::directory_iterator(data)) {
    const std::string name = entry.path().filename().string();
    EXPECT_EQ(name.find(".new-"), std::string::npos) << name;
    EXPECT_NE(name, "VRN_TMP.DAT");
  }
}

}  // namespace
}  // namespace vrn::e2e
