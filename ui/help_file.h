// The help file VRN_HLP.MSG: its byte layout and which topic shows which page or half page.
// (The build makes the file from its readable page source; see help/help_source.h.)
//
// Layout: one record of 21 pages of 840 bytes; a page is 15 lines of 56 bytes; a line is one
// length byte (0..55) followed by 55 character bytes (code page 437), of which the first
// "length" are the text. The unused bytes of a line are zero in a generated file. A page is
// shown whole (lines 1..15) or in halves: the first half is lines 1..7, the second 8..15.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace vrn {

inline constexpr int kHelpPageCount = 21;
inline constexpr int kHelpLinesPerPage = 15;
inline constexpr int kHelpLineChars = 55;
inline constexpr std::size_t kHelpLineSize = 1 + kHelpLineChars;                      // 56
inline constexpr std::size_t kHelpPageSize = kHelpLinesPerPage * kHelpLineSize;       // 840
inline constexpr std::size_t kHelpFileSize = kHelpPageCount * kHelpPageSize;          // 17640
inline constexpr int kHelpFirstHalfLines = 7;                                         // lines 1..7
inline constexpr int kHelpSecondHalfLines = kHelpLinesPerPage - kHelpFirstHalfLines;  // 8..15
// The help topics run from 1 to this; every one of them is named by some field or screen.
inline constexpr int kHelpTopicCount = 29;

// The lines a topic shows: page (1..21) and its lines first..last (1..15).
struct HelpLines {
  int page = 0;
  int first = 0;
  int last = 0;
  bool operator==(const HelpLines&) const = default;
};

// The lines of a help topic; the sign of the topic does not matter (a negative topic only tells
// the viewer how to restore the screen). Nothing for a topic without help.
std::optional<HelpLines> HelpTopicLines(int topic);

// True when the page is shown in halves by some topic (pages 4, 5, 8, 14, 15, 18, 19 and 20).
bool HelpPageIsSplit(int page);

// Byte offset of line (1..15) of page (1..21) in the file: (page - 1) * 840 + (line - 1) * 56.
std::size_t HelpLineOffset(int page, int line);

// The text of one line of a help file image of at least kHelpFileSize bytes. A length byte
// above 55 (a damaged file) is read as 55, so nothing outside the line is ever taken.
std::string HelpLineText(std::span<const std::uint8_t> file, int page, int line);

}  // namespace vrn
