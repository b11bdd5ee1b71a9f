// A headless PC with the screen toolkit's state (window stack and colours), and a way to look
// at the screen while the program waits for a key.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/side_records.h"
#include "platform/video.h"
#include "testkit/harness.h"
#include "testkit/screens.h"
#include "testkit/test_pc.h"
#include "ui/ui.h"
#include "ui/window_stack.h"
#include "ui/windows.h"

namespace vrn::uitest {

// A copy of the screen taken while the program waited.
using Shot = testkit::ScreenShot;

// The key colour of hints on a colour screen (light cyan).
inline constexpr int kKeyColour = 11;

class UiTest : public ::testing::Test {
 protected:
  explicit UiTest(testkit::PcOptions options = {}) : pc(options) {
    testkit::PrepareUi(ui);
    // Every timer tick the script lets pass (see Look) keeps a copy of the screen. Only
    // scripts without delays (tones, pauses) should rely on the order of the copies.
    pc.machine().SetTickHandler([this] { shots.push_back(pc.Shot()); });
  }

  // The key script item that takes a copy of the screen while the program waits for a key.
  static constexpr const char* Look = "<Tick:1>";

  // Fills the whole video buffer with a pattern in which neighbouring bytes differ.
  void FillPattern() {
    for (std::size_t i = 0; i < platform::kVideoBufferSize; ++i) {
      pc.machine().video().Set(i, static_cast<std::uint8_t>((i * 7 + 3) % 251));
    }
  }

  int Beeps() const { return pc.ErrorBeeps(); }

  testkit::TestPc pc;
  WindowStack stack;
  ColourSet colours;
  Ui ui{pc.machine(), stack, colours};
  std::vector<Shot> shots;
};

}  // namespace vrn::uitest
