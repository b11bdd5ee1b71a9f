/*
 * Checks the conversion between code page 437 bytes and Unicode, in both directions and for single
 * characters as well as whole texts.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

namespace vrn {
namespace {

TEST(Cp437, GlyphsOfTheScreen) {
  struct Case {
    std::uint8_t byte;
    const char* utf8;
  };
  const Case cases[] = {
      {0x00, " "}, {0x01, "☺"}, {0x18, "↑"}, {0x19, "↓"}, {0x1A, "→"},
      {0x1B, "←"}, {0x41, "A"}, {0x7F, "⌂"}, {0x82, "é"}, {0xB0, "░"},
      {0xB2, "▓"}, {0xB3, "│"}, {0xC4, "─"}, {0xC9, "╔"}, {0xCD, "═"},
      {0xD5, "╒"}, {0xDB, "█"}, {0xE1, "ß"}, {0xFE, "■"}, {0xFF, "\u00A0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::Cp437ToUtf8(std::string(1, static_cast<char>(c.byte))), c.utf8)
        << int(c.byte);
  }
}

TEST(Cp437, EveryByteRoundTripsThroughUnicode) {
  // Byte 0 is left out because it shows as a blank, as the table above has it, and so does not
  // come back as itself.
  for (int b = 1; b < 256; ++b) {
    const auto back =
        platform::UnicodeToCp437(platform::Cp437ToUnicode(static_cast<std::uint8_t>(b)));
    ASSERT_TRUE(back.has_value()) << b;
    EXPECT_EQ(*back, b);
  }
}

TEST(Cp437, TextKeepsLineControlsAndUnknownCharactersBecomeQuestionMarks) {
  EXPECT_EQ(platform::Cp437TextToUtf8("a\r\n\x0C\xC4"), "a\r\n\x0C─");
  // The code page has no euro sign, so that one character becomes a single question mark.
  EXPECT_EQ(platform::Utf8ToCp437("é€x"), "\x82?x");
  EXPECT_EQ(platform::Utf8ToCp437("\xC3"), "?");  // cut short
}

}  // namespace
}  // namespace vrn
