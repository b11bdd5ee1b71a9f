// Code page 437, the character set of the PC's text screen.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vrn::platform {

// ASCII SUB, the control character that stands in for a character a text cannot hold.
inline constexpr char kSubstitute = '\x1A';

// The Unicode character of a code page 437 byte as the screen shows it: the glyphs of the
// control range (01h smiling face .. 1Fh down triangle, 7Fh house), box drawing, shades,
// accented letters; 00h shows as a blank.
char32_t Cp437ToUnicode(std::uint8_t byte);
// The UTF-8 bytes of that character (from a table made when the program is built).
std::string_view Cp437GlyphUtf8(std::uint8_t byte);
// The byte of a Unicode character, if code page 437 has it (00h..1Fh and 7Fh map from both their
// glyphs and the ASCII control characters themselves).
std::optional<std::uint8_t> UnicodeToCp437(char32_t ch);

// UTF-8 text of code page 437 bytes, glyph for glyph.
std::string Cp437ToUtf8(std::string_view bytes);
// The same, but the control characters CR, LF, TAB and form feed stay control characters (for
// text sent to files and printers).
std::string Cp437TextToUtf8(std::string_view bytes);
// Code page 437 bytes of UTF-8 text; characters it does not have, and bytes that are not UTF-8,
// become `missing` (*missed, when given, counts them).
std::string Utf8ToCp437(std::string_view utf8, char missing = '?', int* missed = nullptr);

void AppendUtf8(std::string& out, char32_t ch);

}  // namespace vrn::platform
