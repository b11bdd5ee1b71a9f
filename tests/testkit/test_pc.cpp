/*
 * Sets up a simulated DOS machine on temporary host directories and lets tests run code on it and
 * inspect the outcome. The drives and the configuration have to be ready before the machine is
 * built from them, and the video mode and start directory are set on the finished machine. Screen
 * readers work on a fresh snapshot at each call, tone readers filter the backend's record, and
 * file helpers first turn a DOS path into a host path.
 */
#include "testkit/test_pc.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vrn::testkit {

namespace fs = std::filesystem;

TestPc::TestPc(PcOptions options) {
  platform::DosConfig config;
  for (char d : {'A', 'C', 'D'}) {
    const fs::path dir = root_ / std::string(1, d);
    fs::create_directories(dir);
    // A: is entry 0, C: entry 2 and D: entry 3; entry 1 (B:) keeps its default.
    config.drives[d - 'A'] = dir;
  }
  config.start_directory = root_ / "C";
  config.program_data = root_ / "share";
  fs::create_directories(config.program_data);
  config.version_major = options.dos_major;
  config.version_minor = options.dos_minor;
  config.installed_distribution_drive = options.installed_distribution_drive;
  auto backend = std::make_unique<platform::HeadlessBackend>(options.now);
  // Taken before the move below, which hands ownership to the machine; the pointer is good only
  // while the machine lives.
  backend_ = backend.get();
  backend_->SetPlainOutput(options.plain);
  auto printer = std::make_unique<platform::CapturePrinter>();
  printer_ = printer.get();
  machine_ = std::make_unique<platform::Machine>(std::move(backend), config, std::move(printer));
  machine_->SetVideoMode(options.monochrome ? 7 : 3);
  if (!options.start_dir.empty()) {
    machine_->dos().MkDir(options.start_dir);
    machine_->dos().ChDir(options.start_dir);
  }
}

TestPc::~TestPc() = default;

int TestPc::Run(const std::function<void()>& body) {
  return machine_->runtime().Run(machine_->con(), body);
}

ScreenShot TestPc::Shot() const {
  return ScreenShot{machine_->video().Snapshot()};
}

std::string TestPc::Text(int col, int row, int length) const {
  return Shot().Text(col, row, length);
}

std::string TestPc::Row(int row) const {
  return Shot().Row(row);
}

std::string TestPc::Screen() const {
  return Shot().Screen();
}

int TestPc::Find(int row, std::string_view utf8_text) const {
  return Shot().Find(row, utf8_text);
}

std::vector<platform::ToneRecord> TestPc::Tones(int hz) const {
  std::vector<platform::ToneRecord> out;
  for (const platform::ToneRecord& t : backend_->tones()) {
    if (t.hz == hz) out.push_back(t);
  }
  return out;
}

int TestPc::ErrorBeeps() const {
  int n = 0;
  for (const platform::ToneRecord& t : backend_->tones()) {
    if (t.hz == 775 && t.duration_ms == 50) ++n;
  }
  return n;
}

fs::path TestPc::Drive(char letter) const {
  return root_ / std::string(1, letter);
}

fs::path TestPc::Host(std::string_view dos_path) const {
  std::optional<fs::path> p = machine_->dos().HostPath(dos_path);
  if (!p) throw std::runtime_error("no host path for " + std::string(dos_path));
  return *p;
}

void TestPc::WriteFile(std::string_view dos_path, std::string_view bytes) {
  const fs::path p = Host(dos_path);
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + p.string());
}

std::string TestPc::ReadFile(std::string_view dos_path) const {
  std::ifstream in(Host(dos_path), std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + std::string(dos_path));
  std::ostringstream s;
  // An empty file inserts nothing and sets the fail state of s, but str() still gives the empty
  // string.
  s << in.rdbuf();
  return s.str();
}

bool TestPc::Exists(std::string_view dos_path) const {
  // Unlike Host, a path without a host counterpart is an answer here (false), not an exception.
  std::optional<fs::path> p = machine_->dos().HostPath(dos_path);
  return p && fs::exists(*p);
}

}  // namespace vrn::testkit
