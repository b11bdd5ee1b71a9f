// Upper case as the program compares typed answers, codes and names: the ASCII letters only,
// every other byte (code page 437 included) as it is. Stored texts made safe for text lines.
#pragma once

#include <string>
#include <string_view>

namespace vrn {

inline char UpperChar(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string UpperText(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = UpperChar(c);
  return out;
}

inline bool IsControlChar(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

// A stored text (a description, a code) as a line of a text file or a printout shows it: a control
// byte, which would end the line there or steer the terminal or printer it reaches, becomes "?"
// (code page 437 has no other byte for the glyph the screen shows for it).
inline std::string PrintableText(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (IsControlChar(c)) c = '?';
  }
  return out;
}

}  // namespace vrn
