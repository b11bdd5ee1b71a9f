#include "platform/textfile.h"

#include <cstdint>
#include <span>

#include "platform/doserror.h"

namespace vrn::platform {

TextWriter::~TextWriter() {
  Flush();
}

int TextWriter::Write(std::string_view text) {
  if (error_ != doserr::kOk) return error_;
  if (closed_) return error_ = doserr::kFileNotOpen;
  buffer_.append(text);
  if (buffer_.size() >= kBufferSize) return Flush();
  return doserr::kOk;
}

int TextWriter::WriteLine(std::string_view text) {
  if (const int err = Write(text); err != doserr::kOk) return err;
  return Write("\r\n");
}

int TextWriter::Flush() {
  if (error_ != doserr::kOk || buffer_.empty()) {
    buffer_.clear();
    return error_;
  }
  std::size_t put = 0;
  const int err = file_.Write(
      std::span(reinterpret_cast<const std::uint8_t*>(buffer_.data()), buffer_.size()), &put);
  if (err != doserr::kOk) {
    error_ = err;
  } else if (put < buffer_.size()) {
    error_ = doserr::kDiskWriteError;  // a full disk
  }
  buffer_.clear();
  return error_;
}

int TextWriter::Close() {
  if (closed_) return error_;
  Flush();
  closed_ = true;
  // The file is closed even after an error, so that a replacement is dropped at once.
  const int err = file_.Close();
  if (error_ == doserr::kOk) error_ = err;
  return error_;
}

int TextReader::Next() {
  if (pos_ == buffer_.size()) {
    if (at_end_) return -1;
    buffer_.resize(4096);
    std::size_t got = 0;
    const int err = file_.Read(
        std::span(reinterpret_cast<std::uint8_t*>(buffer_.data()), buffer_.size()), &got);
    buffer_.resize(err == doserr::kOk ? got : 0);
    pos_ = 0;
    if (err != doserr::kOk) error_ = err;
    if (err != doserr::kOk || got == 0) {
      at_end_ = true;
      return -1;
    }
  }
  const auto b = static_cast<std::uint8_t>(buffer_[pos_++]);
  if (b == 0x1A) {  // Ctrl-Z: the end of the text, whatever follows
    at_end_ = true;
    buffer_.clear();
    pos_ = 0;
    return -1;
  }
  return b;
}

std::optional<std::string> TextReader::ReadLine() {
  std::string line;
  bool any = false;
  bool pending_cr = false;  // a CR that ends the line if an LF follows
  while (true) {
    const int c = Next();
    if (c < 0) break;
    any = true;
    if (c == '\n') return line;
    if (pending_cr && line.size() < max_length_) line.push_back('\r');
    pending_cr = false;
    if (c == '\r') {
      pending_cr = true;
    } else if (line.size() < max_length_) {
      line.push_back(static_cast<char>(c));
    }
  }
  // A CR just before the end is a line ending whose LF was lost.
  if (!any) return std::nullopt;
  return line;
}

}  // namespace vrn::platform
