// Processor time of a machine whose program waits for a key that does not come, while a tick
// handler writes into the screen every tick as the on-screen clock does: on a terminal (a
// pseudo-terminal here) and with the line backend. Counters: processor time in milliseconds
// over the wait, and as a share of the wall time.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <pty.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <thread>

#include "platform/machine.h"
#include "platform/printer.h"
#include "platform/terminal.h"

namespace {

using namespace vrn::platform;

constexpr int kWaitMs = 3000;

double CpuMs() {
  rusage ru{};
  ::getrusage(RUSAGE_SELF, &ru);
  auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
  return ms(ru.ru_utime) + ms(ru.ru_stime);
}

enum class Wait { kReadKey, kPolling };

void Measure(benchmark::State& state, Machine& machine, Wait wait) {
  int ticks = 0;
  machine.SetTickHandler([&] { machine.video().PutChar(73, 1, '0' + (++ticks % 10)); });
  for (auto _ : state) {
    const double cpu0 = CpuMs();
    const auto t0 = std::chrono::steady_clock::now();
    if (wait == Wait::kReadKey) {
      machine.con().WaitForKey(kWaitMs);
    } else {
      // A program that polls for a key in a loop.
      while (std::chrono::steady_clock::now() - t0 < std::chrono::milliseconds(kWaitMs)) {
        if (machine.con().KeyPressed()) break;
      }
    }
    const double wall =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    const double cpu = CpuMs() - cpu0;
    state.counters["cpu_ms"] = cpu;
    state.counters["cpu_percent"] = 100.0 * cpu / wall;
  }
  machine.SetTickHandler(nullptr);
  state.counters["ticks"] = ticks;
}

void OnTerminal(benchmark::State& state, Wait wait) {
  int master = -1, slave = -1;
  winsize ws{};
  ws.ws_col = 80;
  ws.ws_row = 25;
  if (::openpty(&master, &slave, nullptr, nullptr, &ws) != 0) {
    state.SkipWithError("no pseudo-terminal");
    return;
  }
  std::thread drain([master] {
    char buf[4096];
    while (::read(master, buf, sizeof buf) > 0) {
    }
  });
  {
    Machine machine(MakeTerminalBackend(::dup(slave), true, true), DosConfig{},
                    std::make_unique<CapturePrinter>());
    Measure(state, machine, wait);
  }
  ::close(slave);
  drain.join();
  ::close(master);
}

void BM_WaitForKeyOnTerminal(benchmark::State& state) {
  OnTerminal(state, Wait::kReadKey);
}
void BM_PollKeyPressedOnTerminal(benchmark::State& state) {
  OnTerminal(state, Wait::kPolling);
}

void BM_WaitForKeyLineBackend(benchmark::State& state) {
  int in[2];
  if (::pipe(in) != 0) return;
  const int out = ::open("/dev/null", O_WRONLY);
  {
    Machine machine(MakeLineBackend(in[0], out, true), DosConfig{},
                    std::make_unique<CapturePrinter>());
    Measure(state, machine, Wait::kReadKey);
  }
  ::close(in[0]);
  ::close(in[1]);
  ::close(out);
}

BENCHMARK(BM_WaitForKeyOnTerminal)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PollKeyPressedOnTerminal)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WaitForKeyLineBackend)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
