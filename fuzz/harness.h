// What the fuzz targets share: a headless PC on a scratch directory (in memory when /dev/shm is
// there, so that the flushes of the safe replace cost nothing), fresh for every input, and a
// check that reports a broken promise as a crash.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/headless.h"
#include "platform/machine.h"
#include "program/program_state.h"

namespace vrn::fuzz {

// Ends the process with the message (libFuzzer keeps the input that did it).
[[noreturn]] void Broken(const char* what, const char* file, int line);
#define VRN_FUZZ_CHECK(condition) \
  ((condition) ? (void)0 : ::vrn::fuzz::Broken(#condition, __FILE__, __LINE__))

// The bytes of an input.
inline std::string Bytes(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

class Pc {
 public:
  // A machine on 15 June 1995 (events before and after it), in C:\VRN, with keys enough for
  // every "RETURN for more" and message the loads can ask for.
  Pc();
  ~Pc();

  platform::Machine& machine() { return *machine_; }
  platform::Dos& dos() { return machine_->dos(); }

  // Files of the data directory on the host: written, read (nothing when missing), removed.
  void Put(std::string_view name, std::string_view bytes);
  std::optional<std::string> Get(std::string_view name) const;
  void Remove(std::string_view name);

  // Runs body as a program's main would; gives the exit code. A key script that runs out is a
  // program end as well (the user stopped answering): -1.
  int Run(const std::function<void()>& body);

 private:
  std::filesystem::path data_;
  std::unique_ptr<platform::Machine> machine_;
};

// The program state as start-up leaves it before VRN.DAT is loaded.
std::unique_ptr<ProgramState> StartedState(Pc& pc);

}  // namespace vrn::fuzz
