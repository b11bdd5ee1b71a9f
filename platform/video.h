// The text video buffer of the emulated PC: 25 rows of 80 cells, two bytes a cell (character in
// code page 437, then attribute), row after row, with 2 spare bytes behind the 4000 that are
// shown. One buffer serves both the colour (B800h) and the monochrome (B000h) adapter; the
// adapter kind only changes how the terminal shows it.
//
// The buffer is shared between the main program, the timer-tick handler and the renderer, which
// may run on different threads: while another thread can reach it (see SetShared), every byte is
// read and written atomically, so that a write of one byte is never torn and never races. Alone,
// the program copies, moves and fills the buffer as plain memory.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>

namespace vrn::platform {

inline constexpr int kColumns = 80;
inline constexpr int kRows = 25;
inline constexpr std::size_t kVideoBytes = 4000;       // what the screen shows
inline constexpr std::size_t kVideoBufferSize = 4002;  // with the two spare bytes

// Byte offset of cell (column c, row r), both counted from 1; the attribute is the byte after it.
constexpr std::size_t CellOffset(int col, int row) {
  return static_cast<std::size_t>((row - 1) * 160 + (col - 1) * 2);
}

using VideoImage = std::array<std::uint8_t, kVideoBufferSize>;

class VideoBuffer {
 public:
  VideoBuffer();

  std::uint8_t Get(std::size_t offset) const {
    return Byte(offset).load(std::memory_order_relaxed);
  }
  void Set(std::size_t offset, std::uint8_t value) {
    Byte(offset).store(value, std::memory_order_relaxed);
    generation_.fetch_add(1, std::memory_order_release);
  }

  std::uint8_t Char(int col, int row) const { return Get(CellOffset(col, row)); }
  std::uint8_t Attr(int col, int row) const { return Get(CellOffset(col, row) + 1); }
  void PutChar(int col, int row, std::uint8_t ch) { Set(CellOffset(col, row), ch); }
  void PutAttr(int col, int row, std::uint8_t attr) { Set(CellOffset(col, row) + 1, attr); }
  void PutCell(int col, int row, std::uint8_t ch, std::uint8_t attr);

  // Copies bytes offset .. offset + dst.size() - 1 of the buffer into dst (and back with CopyIn).
  // Ranges must lie inside the 4002 bytes.
  void CopyOut(std::size_t offset, std::span<std::uint8_t> dst) const;
  void CopyIn(std::size_t offset, std::span<const std::uint8_t> src);
  // Moves count bytes from offset src to offset dst like memmove (overlap allowed).
  void Move(std::size_t dst, std::size_t src, std::size_t count);
  // Fills count bytes from offset with value.
  void Fill(std::size_t offset, std::size_t count, std::uint8_t value);
  // Fills count cells from offset (a cell's first byte) with ch in attribute attr.
  void FillCells(std::size_t offset, std::size_t count, std::uint8_t ch, std::uint8_t attr);

  VideoImage Snapshot() const;

  // Grows with every write; the renderer compares it to skip frames with nothing new.
  std::uint64_t Generation() const { return generation_.load(std::memory_order_acquire); }

  // Whether a thread besides the one that calls this may read or write the buffer. Set before
  // such a thread starts and cleared only once it has ended (its start and its join order the
  // plain accesses before and after against its atomic ones).
  void SetShared(bool shared) { shared_ = shared; }

 private:
  std::atomic_ref<std::uint8_t> Byte(std::size_t offset) const {
    return std::atomic_ref<std::uint8_t>(const_cast<std::uint8_t&>(bytes_[offset]));
  }

  std::array<std::uint8_t, kVideoBufferSize> bytes_;
  bool shared_ = false;
  std::atomic<std::uint64_t> generation_{0};
};

}  // namespace vrn::platform
