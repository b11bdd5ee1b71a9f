// Text files as the programs write and read them: lines of code page 437 text ending in CR LF,
// written through a buffer, and read line by line up to a Ctrl-Z or the end of the file.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos.h"

namespace vrn::platform {

// Writes text to an open file or device. The first error sticks: it is returned by that call
// and by every later one, and nothing more is written.
class TextWriter {
 public:
  explicit TextWriter(DosFile& file) : file_(file) {}
  ~TextWriter();  // flushes what is left, ignoring errors (call Close to see them)
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;

  int Write(std::string_view text);
  int WriteLine(std::string_view text = {});  // the text followed by CR LF
  int Flush();
  // Flushes and closes the file; the result is the first error of the writer's life.
  int Close();
  int error() const { return error_; }

 private:
  static constexpr std::size_t kBufferSize = 4096;
  DosFile& file_;
  std::string buffer_;
  int error_ = 0;
  bool closed_ = false;
};

// Reads lines from an open file: a line ends at CR LF or LF (a CR before the LF is dropped, a
// CR elsewhere is text, except as the last byte), the text ends at a Ctrl-Z (1Ah) or the end of the
// file, and a last line without an ending still counts. Of a longer line only the first max_length
// characters are kept; the rest up to its end is skipped.
class TextReader {
 public:
  explicit TextReader(DosFile& file, std::size_t max_length = 255)
      : file_(file), max_length_(max_length) {}

  // The next line, or nothing at the end of the text or after a read error (see error()).
  std::optional<std::string> ReadLine();
  int error() const { return error_; }

 private:
  // The next byte, or -1 at the end of the text.
  int Next();

  DosFile& file_;
  std::size_t max_length_;
  std::string buffer_;
  std::size_t pos_ = 0;
  bool at_end_ = false;
  int error_ = 0;
};

}  // namespace vrn::platform
