/*
 * Translates between code page 437 bytes and Unicode, as single characters or whole strings of
 * UTF-8. One table of 256 glyphs is the source for everything: the reverse table and the
 * ready-made UTF-8 forms are computed from it at compile time, so a change to a glyph carries
 * through to both directions. The reverse direction also accepts a few look-alikes, which the
 * forward direction does not produce. The tables are constant, and the functions share no other
 * state.
 */
#include "platform/cp437.h"

#include <algorithm>
#include <array>

namespace vrn::platform {

namespace {

// The index is the byte itself, so the order and number of entries matter: one entry dropped would
// shift the glyphs after it. 00h and 20h both give a blank, so 00h does not survive a trip to
// Unicode and back.
constexpr std::array<char32_t, 256> kGlyphs = {
    // 00h..1Fh: the glyphs the screen shows for the control range (00h as a blank).
    U' ',
    U'\u263A',
    U'\u263B',
    U'\u2665',
    U'\u2666',
    U'\u2663',
    U'\u2660',
    U'\u2022',
    U'\u25D8',
    U'\u25CB',
    U'\u25D9',
    U'\u2642',
    U'\u2640',
    U'\u266A',
    U'\u266B',
    U'\u263C',
    U'\u25BA',
    U'\u25C4',
    U'\u2195',
    U'\u203C',
    U'\u00B6',
    U'\u00A7',
    U'\u25AC',
    U'\u21A8',
    U'\u2191',
    U'\u2193',
    U'\u2192',
    U'\u2190',
    U'\u221F',
    U'\u2194',
    U'\u25B2',
    U'\u25BC',
    // 20h..7Fh: ASCII, and 7Fh the house.
    U' ',
    U'!',
    U'"',
    U'#',
    U'$',
    U'%',
    U'&',
    U'\'',
    U'(',
    U')',
    U'*',
    U'+',
    U',',
    U'-',
    U'.',
    U'/',
    U'0',
    U'1',
    U'2',
    U'3',
    U'4',
    U'5',
    U'6',
    U'7',
    U'8',
    U'9',
    U':',
    U';',
    U'<',
    U'=',
    U'>',
    U'?',
    U'@',
    U'A',
    U'B',
    U'C',
    U'D',
    U'E',
    U'F',
    U'G',
    U'H',
    U'I',
    U'J',
    U'K',
    U'L',
    U'M',
    U'N',
    U'O',
    U'P',
    U'Q',
    U'R',
    U'S',
    U'T',
    U'U',
    U'V',
    U'W',
    U'X',
    U'Y',
    U'Z',
    U'[',
    U'\\',
    U']',
    U'^',
    U'_',
    U'`',
    U'a',
    U'b',
    U'c',
    U'd',
    U'e',
    U'f',
    U'g',
    U'h',
    U'i',
    U'j',
    U'k',
    U'l',
    U'm',
    U'n',
    U'o',
    U'p',
    U'q',
    U'r',
    U's',
    U't',
    U'u',
    U'v',
    U'w',
    U'x',
    U'y',
    U'z',
    U'{',
    U'|',
    U'}',
    U'~',
    U'\u2302',
    // 80h..FFh.
    U'\u00C7',
    U'\u00FC',
    U'\u00E9',
    U'\u00E2',
    U'\u00E4',
    U'\u00E0',
    U'\u00E5',
    U'\u00E7',
    U'\u00EA',
    U'\u00EB',
    U'\u00E8',
    U'\u00EF',
    U'\u00EE',
    U'\u00EC',
    U'\u00C4',
    U'\u00C5',
    U'\u00C9',
    U'\u00E6',
    U'\u00C6',
    U'\u00F4',
    U'\u00F6',
    U'\u00F2',
    U'\u00FB',
    U'\u00F9',
    U'\u00FF',
    U'\u00D6',
    U'\u00DC',
    U'\u00A2',
    U'\u00A3',
    U'\u00A5',
    U'\u20A7',
    U'\u0192',
    U'\u00E1',
    U'\u00ED',
    U'\u00F3',
    U'\u00FA',
    U'\u00F1',
    U'\u00D1',
    U'\u00AA',
    U'\u00BA',
    U'\u00BF',
    U'\u2310',
    U'\u00AC',
    U'\u00BD',
    U'\u00BC',
    U'\u00A1',
    U'\u00AB',
    U'\u00BB',
    U'\u2591',
    U'\u2592',
    U'\u2593',
    U'\u2502',
    U'\u2524',
    U'\u2561',
    U'\u2562',
    U'\u2556',
    U'\u2555',
    U'\u2563',
    U'\u2551',
    U'\u2557',
    U'\u255D',
    U'\u255C',
    U'\u255B',
    U'\u2510',
    U'\u2514',
    U'\u2534',
    U'\u252C',
    U'\u251C',
    U'\u2500',
    U'\u253C',
    U'\u255E',
    U'\u255F',
    U'\u255A',
    U'\u2554',
    U'\u2569',
    U'\u2566',
    U'\u2560',
    U'\u2550',
    U'\u256C',
    U'\u2567',
    U'\u2568',
    U'\u2564',
    U'\u2565',
    U'\u2559',
    U'\u2558',
    U'\u2552',
    U'\u2553',
    U'\u256B',
    U'\u256A',
    U'\u2518',
    U'\u250C',
    U'\u2588',
    U'\u2584',
    U'\u258C',
    U'\u2590',
    U'\u2580',
    U'\u03B1',
    U'\u00DF',
    U'\u0393',
    U'\u03C0',
    U'\u03A3',
    U'\u03C3',
    U'\u00B5',
    U'\u03C4',
    U'\u03A6',
    U'\u0398',
    U'\u03A9',
    U'\u03B4',
    U'\u221E',
    U'\u03C6',
    U'\u03B5',
    U'\u2229',
    U'\u2261',
    U'\u00B1',
    U'\u2265',
    U'\u2264',
    U'\u2320',
    U'\u2321',
    U'\u00F7',
    U'\u2248',
    U'\u00B0',
    U'\u2219',
    U'\u00B7',
    U'\u221A',
    U'\u207F',
    U'\u00B2',
    U'\u25A0',
    U'\u00A0',
};

// The look-alikes that stand for glyphs the code page has.
struct CodeByte {
  char32_t code;
  std::uint8_t byte;
};
constexpr std::array<CodeByte, 4> kLookAlikes = {{
    {U'\u03B2', 0xE1},  // beta for sharp s
    {U'\u2211', 0xE4},  // n-ary sum for Sigma
    {U'\u2205', 0xED},  // empty set for phi
    {U'\u2208', 0xEE},  // element of for epsilon
}};

// Keeps a code point named in kLookAlikes from entering the reverse table a second time through
// kGlyphs; the byte listed there then decides.
constexpr bool IsLookAlike(char32_t code) {
  for (const CodeByte& l : kLookAlikes) {
    if (l.code == code) return true;
  }
  return false;
}

// Must count by the same condition that fills kReverse, or the table would overflow or keep empty
// entries. Now it is 31 control glyphs, the house, 128 upper glyphs and 4 look-alikes, 164 in all.
constexpr std::size_t kReverseSize = [] {
  std::size_t n = kLookAlikes.size();
  for (char32_t g : kGlyphs) n += g >= 0x80 && !IsLookAlike(g) ? 1 : 0;
  return n;
}();

// The code points beyond ASCII that stand for a byte, sorted by code point and then byte (so
// that of two bytes with one glyph, the lower comes first), built with the program.
constexpr std::array<CodeByte, kReverseSize> kReverse = [] {
  std::array<CodeByte, kReverseSize> t{};
  std::size_t n = 0;
  for (std::size_t b = 0; b < kGlyphs.size(); ++b) {
    // Glyphs below 80h are left out because UnicodeToCp437 answers those without a search.
    if (kGlyphs[b] >= 0x80 && !IsLookAlike(kGlyphs[b])) {
      t[n++] = {kGlyphs[b], static_cast<std::uint8_t>(b)};
    }
  }
  for (const CodeByte& l : kLookAlikes) t[n++] = l;
  // UnicodeToCp437 searches by halving and relies on this order.
  std::sort(t.begin(), t.end(), [](const CodeByte& x, const CodeByte& y) {
    return x.code != y.code ? x.code < y.code : x.byte < y.byte;
  });
  return t;
}();

// ASCII stands for itself: the printable characters are their own glyphs, and the control
// characters and DEL are taken as the bytes they are.
constexpr bool AsciiIsItself() {
  for (std::size_t c = 0x21; c < 0x7F; ++c) {
    if (kGlyphs[c] != static_cast<char32_t>(c)) return false;
  }
  return true;
}
// Stops the build if an edit to kGlyphs breaks the ASCII range, on which the shortcut in
// UnicodeToCp437 rests. The blank at 20h is not part of the check.
static_assert(AsciiIsItself());

// The UTF-8 bytes of one character.
struct Utf8Char {
  // Not a terminated string: size tells how many of the bytes count.
  std::array<char, 4> bytes{};
  std::uint8_t size = 0;
};
// The lead byte carries the length and the top bits, each following byte six more bits behind 80h.
// U+00E9 becomes C3 A9 and U+2502 becomes E2 94 82. Surrogates and values above 10FFFFh are not
// checked for.
constexpr Utf8Char EncodeUtf8(char32_t ch) {
  const auto byte = [](char32_t b) { return static_cast<char>(b); };
  if (ch < 0x80) return {{byte(ch)}, 1};
  if (ch < 0x800) return {{byte(0xC0 | (ch >> 6)), byte(0x80 | (ch & 0x3F))}, 2};
  if (ch < 0x10000) {
    return {{byte(0xE0 | (ch >> 12)), byte(0x80 | ((ch >> 6) & 0x3F)), byte(0x80 | (ch & 0x3F))},
            3};
  }
  return {{byte(0xF0 | (ch >> 18)), byte(0x80 | ((ch >> 12) & 0x3F)),
           byte(0x80 | ((ch >> 6) & 0x3F)), byte(0x80 | (ch & 0x3F))},
          4};
}

// The UTF-8 of every glyph, made when the program is built.
constexpr std::array<Utf8Char, 256> kUtf8Glyphs = [] {
  std::array<Utf8Char, 256> out{};
  for (std::size_t b = 0; b < 256; ++b) out[b] = EncodeUtf8(kGlyphs[b]);
  return out;
}();

}  // namespace

char32_t Cp437ToUnicode(std::uint8_t byte) {
  return kGlyphs[byte];
}

// The view points into the constant table, so it stays valid for the whole run of the program.
std::string_view Cp437GlyphUtf8(std::uint8_t byte) {
  const Utf8Char& g = kUtf8Glyphs[byte];
  return std::string_view(g.bytes.data(), g.size);
}

std::optional<std::uint8_t> UnicodeToCp437(char32_t ch) {
  // Control characters come back as the same byte, so U+000D gives 0Dh, while the note glyph
  // U+266A, found in the table, gives 0Dh as well.
  if (ch < 0x80) return static_cast<std::uint8_t>(ch);
  const auto it = std::lower_bound(kReverse.begin(), kReverse.end(), ch,
                                   [](const CodeByte& e, char32_t c) { return e.code < c; });
  // The search gives the first entry not below ch, which may be a larger code point or the end;
  // both mean that the code page has no such character.
  if (it == kReverse.end() || it->code != ch) return std::nullopt;
  return it->byte;
}

void AppendUtf8(std::string& out, char32_t ch) {
  const Utf8Char u = EncodeUtf8(ch);
  out.append(u.bytes.data(), u.size);
}

// Control bytes become their screen glyphs here, line ends too: 0Dh comes out as U+266A. Text
// whose lines must survive goes through Cp437TextToUtf8.
std::string Cp437ToUtf8(std::string_view bytes) {
  std::string out;
  // This is the least that can be needed; glyphs beyond ASCII take two or three bytes each, and
  // the string grows for them.
  out.reserve(bytes.size());
  for (char c : bytes) AppendUtf8(out, kGlyphs[static_cast<std::uint8_t>(c)]);
  return out;
}

std::string Cp437TextToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    const auto b = static_cast<std::uint8_t>(c);
    // CR, LF, tab and form feed keep their layout meaning; the other control bytes still turn into
    // glyphs.
    if (b == '\r' || b == '\n' || b == '\t' || b == 0x0C) {
      out.push_back(c);
    } else {
      AppendUtf8(out, kGlyphs[b]);
    }
  }
  return out;
}

// Each character without a byte, and each byte that does not begin a well-formed sequence, puts
// one missing into the result and counts as one miss. The euro sign, three bytes long, is thus a
// single miss.
std::string Utf8ToCp437(std::string_view utf8, char missing, int* missed) {
  std::string out;
  int misses = 0;
  const auto put_missing = [&] {
    out.push_back(missing);
    ++misses;
  };
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto b0 = static_cast<std::uint8_t>(utf8[i]);
    char32_t ch = 0;
    std::size_t len = 1;
    // The top bits of the first byte give the length of the sequence, and the rest of it starts
    // the code point.
    if (b0 < 0x80) {
      ch = b0;
    } else if ((b0 & 0xE0) == 0xC0) {
      ch = b0 & 0x1F;
      len = 2;
    } else if ((b0 & 0xF0) == 0xE0) {
      ch = b0 & 0x0F;
      len = 3;
    } else if ((b0 & 0xF8) == 0xF0) {
      ch = b0 & 0x07;
      len = 4;
    } else {
      // A continuation byte with no lead byte before it, or F8h and above, cannot start a
      // character.
      put_missing();
      ++i;
      continue;
    }
    // A sequence cut off by the end of the text fails here, before the loop could read past it.
    bool ok = i + len <= utf8.size();
    for (std::size_t k = 1; ok && k < len; ++k) {
      const auto b = static_cast<std::uint8_t>(utf8[i + k]);
      // Following bytes must look like 10xxxxxx; after the first that does not, the loop ends and
      // ch is not used.
      if ((b & 0xC0) != 0x80) ok = false;
      ch = (ch << 6) | (b & 0x3F);
    }
    if (!ok) {
      put_missing();
      // Just the lead byte is skipped, so that a good character right after a broken sequence is
      // kept: E2 94 41 gives two misses and then "A".
      ++i;
      continue;
    }
    i += len;
    if (const std::optional<std::uint8_t> b = UnicodeToCp437(ch)) {
      out.push_back(static_cast<char>(*b));
    } else {
      put_missing();
    }
  }
  // The count is optional; a caller that does not need it passes a null pointer.
  if (missed != nullptr) *missed = misses;
  return out;
}

}  // namespace vrn::platform
