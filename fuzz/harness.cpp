/*
 * Gives a fuzz target a headless machine over real host files, plus a program state ready for
 * loading. One scratch directory serves the whole process, and each new Pc empties the C tree in
 * it, so two Pc objects must not be in use at once. A target puts its files, makes a state, passes
 * the work to Run and then compares the files on the host. Files outlive a Run, which lets a
 * target play several start-ups on one Pc.
 */
#include "fuzz/harness.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "core/calendar.h"
#include "events/repetition_menu.h"
#include "platform/printer.h"
#include "ui/windows.h"

namespace vrn::fuzz {

namespace fs = std::filesystem;

namespace {

// The scratch directory of this fuzzing process, removed when it ends.
const fs::path& ScratchRoot() {
  static const fs::path root = [] {
    const fs::path base =
        fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    // mkdtemp writes the chosen name over the X characters, so it needs a writable string, and
    // that string is the path returned below.
    std::string pattern = (base / "vrn-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(ScratchRoot(), ec);
    });
    return fs::path(pattern);
  }();
  return root;
}

}  // namespace

void Broken(const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: broken: %s\n", file, line, what);
  std::abort();
}

Pc::Pc() {
  const fs::path root = ScratchRoot();
  data_ = root / "C" / "VRN";
  std::error_code ec;
  // Files of the previous input must go first, or a check that no archive was written would find
  // an old one.
  fs::remove_all(root / "C", ec);
  fs::create_directories(data_);
  platform::DosConfig config;
  config.drives[2] = root / "C";
  config.start_directory = data_;
  auto backend = std::make_unique<platform::HeadlessBackend>(
      platform::LocalDateTime{1995, 6, 15, 9, 30, 0, 0});
  std::string keys;
  // The keys are typed once for the life of the Pc, not for each Run. A body that asks for more
  // than are left ends in ScriptExhausted.
  for (int i = 0; i < 200; ++i) keys += "<Enter>";
  backend->Type(keys);
  machine_ = std::make_unique<platform::Machine>(std::move(backend), config,
                                                 std::make_unique<platform::CapturePrinter>());
  machine_->SetVideoMode(3);
}

Pc::~Pc() = default;

void Pc::Put(std::string_view name, std::string_view bytes) {
  std::ofstream out(data_ / std::string(name), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::optional<std::string> Pc::Get(std::string_view name) const {
  std::ifstream in(data_ / std::string(name), std::ios::binary);
  // A missing file gives nothing and an empty one an empty string; the targets rely on the
  // difference.
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Pc::Remove(std::string_view name) {
  std::error_code ec;
  fs::remove(data_ / std::string(name), ec);
}

int Pc::Run(const std::function<void()>& body) {
  try {
    return machine_->runtime().Run(machine_->con(), body);
  } catch (const platform::ScriptExhausted&) {
    // Only the exhausted script is turned into a code here, which keeps it apart from a normal end
    // with 0.
    return -1;
  }
}

std::unique_ptr<ProgramState> StartedState(Pc& pc) {
  auto state = std::make_unique<ProgramState>(pc.machine());
  state->Colours.UseColourDefaults();
  state->Colours.IsColour = 1;
  InitWindowStack(state->ui);
  InstallRepetitionMenu(state->ui);
  pc.machine().con().SetTextAttr(0x1F);
  pc.machine().con().TextColor(15);
  // Today comes from the machine's clock, not the host's, so an input meets the same past and
  // future events whenever it is replayed.
  const platform::DosDate d = pc.dos().GetDate();
  state->Today.Month = static_cast<std::uint16_t>(d.month);
  state->Today.Day = static_cast<std::uint16_t>(d.day);
  state->Today.Year = static_cast<std::uint16_t>(d.year);
  state->Today.DayOfWeek = static_cast<std::uint16_t>(d.day_of_week);
  state->Today.Packed = JoinDate(state->Today.Year, state->Today.Month, state->Today.Day);
  FillYearTypeTable(state->YearTypes);
  return state;
}

}  // namespace vrn::fuzz
