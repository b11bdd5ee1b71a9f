// Upper case as the program compares typed answers, codes and names: the ASCII letters only,
// every other byte (code page 437 included) as it is.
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

}  // namespace vrn
