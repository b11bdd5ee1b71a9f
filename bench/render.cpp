// The renderer's cost: a full 80 x 25 frame, a frame with one changed cell (the on-screen clock's
// usual tick) and a frame with nothing new. Counters: bytes sent per frame.
#include "platform/render.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

namespace {

using vrn::platform::Adapter;
using vrn::platform::CursorState;
using vrn::platform::Renderer;

// A busy screen: a grid of box characters and shades in several colours, text in between.
std::array<std::uint8_t, 4000> BusyScreen() {
  std::array<std::uint8_t, 4000> s{};
  const std::uint8_t chars[] = {0xC4, 0xB3, 0xC5, 0xB0, 0xB2, 0xDB, 'A', 'z', ' ', '7'};
  const std::uint8_t attrs[] = {0x1F, 0x1E, 0x4E, 0x07, 0x70, 0x8F, 0x3B, 0x0A};
  for (int i = 0; i < 2000; ++i) {
    s[2 * i] = chars[(i * 7 + i / 80) % 10];
    s[2 * i + 1] = attrs[(i / 3 + i / 80) % 8];
  }
  return s;
}

void Frame(benchmark::State& state, Adapter adapter) {
  const auto screen = BusyScreen();
  Renderer renderer;
  std::size_t bytes = 0;
  for (auto _ : state) {
    renderer.Invalidate();
    bytes = renderer.Frame(screen, CursorState{1, 25, true}, adapter, 80, 25).size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_FullFrameColour(benchmark::State& state) {
  Frame(state, Adapter::kColour);
}
void BM_FullFrameMonochrome(benchmark::State& state) {
  Frame(state, Adapter::kMonochrome);
}

void BM_OneCellChange(benchmark::State& state) {
  auto screen = BusyScreen();
  Renderer renderer;
  const CursorState cursor{1, 25, false};
  renderer.Frame(screen, cursor, Adapter::kColour, 80, 25);
  std::size_t bytes = 0;
  int n = 0;
  for (auto _ : state) {
    screen[2 * 72] = static_cast<std::uint8_t>('0' + (++n % 10));  // row 1, column 73
    bytes = renderer.Frame(screen, cursor, Adapter::kColour, 80, 25).size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_UnchangedFrame(benchmark::State& state) {
  const auto screen = BusyScreen();
  Renderer renderer;
  const CursorState cursor{1, 25, true};
  renderer.Frame(screen, cursor, Adapter::kColour, 80, 25);
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = renderer.Frame(screen, cursor, Adapter::kColour, 80, 25).size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

BENCHMARK(BM_FullFrameColour);
BENCHMARK(BM_FullFrameMonochrome);
BENCHMARK(BM_OneCellChange);
BENCHMARK(BM_UnchangedFrame);

}  // namespace
