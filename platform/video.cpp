/*
 * Implements the bulk reads and writes of the text screen's bytes. The range operations pick a
 * path by shared_: plain memory calls when one thread owns the buffer, byte-by-byte relaxed
 * atomics when another may reach it. Writers store their bytes first and then raise generation_
 * with release order, so a thread that reads the new number through Generation() also sees those
 * bytes.
 */
#include "platform/video.h"

#include <cassert>
#include <cstring>

namespace vrn::platform {

VideoBuffer::VideoBuffer() {
  // A cleared screen: blanks in light grey on black (the size is even: whole cells).
  static_assert(kVideoBufferSize % 2 == 0);
  for (std::size_t i = 0; i < kVideoBufferSize; i += 2) {
    bytes_[i] = 0x20;
    bytes_[i + 1] = 0x07;
  }
}

// Both bytes count as one generation step, but they are two separate stores: a concurrent reader
// can catch the new character with the old attribute. The last cell, (80, 25), lies at 24 * 160 +
// 158 = 3998.
void VideoBuffer::PutCell(int col, int row, std::uint8_t ch, std::uint8_t attr) {
  const std::size_t at = CellOffset(col, row);
  Byte(at).store(ch, std::memory_order_relaxed);
  Byte(at + 1).store(attr, std::memory_order_relaxed);
  generation_.fetch_add(1, std::memory_order_release);
}

void VideoBuffer::CopyOut(std::size_t offset, std::span<std::uint8_t> dst) const {
  assert(offset + dst.size() <= kVideoBufferSize);
  if (!shared_) {
    // An empty span may hold a null pointer, which memcpy must not be given even for zero bytes.
    if (!dst.empty()) std::memcpy(dst.data(), bytes_.data() + offset, dst.size());
    return;
  }
  for (std::size_t i = 0; i < dst.size(); ++i) {
    dst[i] = Byte(offset + i).load(std::memory_order_relaxed);
  }
}

void VideoBuffer::CopyIn(std::size_t offset, std::span<const std::uint8_t> src) {
  assert(offset + src.size() <= kVideoBufferSize);
  if (!shared_) {
    if (!src.empty()) std::memcpy(bytes_.data() + offset, src.data(), src.size());
  } else {
    for (std::size_t i = 0; i < src.size(); ++i) {
      Byte(offset + i).store(src[i], std::memory_order_relaxed);
    }
  }
  generation_.fetch_add(1, std::memory_order_release);
}

void VideoBuffer::Move(std::size_t dst, std::size_t src, std::size_t count) {
  assert(dst + count <= kVideoBufferSize && src + count <= kVideoBufferSize);
  if (!shared_) {
    if (count > 0) std::memmove(bytes_.data() + dst, bytes_.data() + src, count);
  } else if (dst < src) {
    for (std::size_t i = 0; i < count; ++i) {
      Byte(dst + i).store(Byte(src + i).load(std::memory_order_relaxed), std::memory_order_relaxed);
    }
  } else if (dst > src) {
    // Going upwards would overwrite source bytes before they are read: with src 0, dst 2, count 4,
    // byte 2 would be lost at the first step.
    for (std::size_t i = count; i > 0; --i) {
      Byte(dst + i - 1)
          .store(Byte(src + i - 1).load(std::memory_order_relaxed), std::memory_order_relaxed);
    }
  }
  generation_.fetch_add(1, std::memory_order_release);
}

void VideoBuffer::Fill(std::size_t offset, std::size_t count, std::uint8_t value) {
  assert(offset + count <= kVideoBufferSize);
  if (!shared_) {
    if (count > 0) std::memset(bytes_.data() + offset, value, count);
  } else {
    for (std::size_t i = 0; i < count; ++i)
      Byte(offset + i).store(value, std::memory_order_relaxed);
  }
  generation_.fetch_add(1, std::memory_order_release);
}

void VideoBuffer::FillCells(std::size_t offset, std::size_t count, std::uint8_t ch,
                            std::uint8_t attr) {
  // count is in cells, so the bottom row is offset 3840 with count 80, ending at 4000.
  assert(offset + 2 * count <= kVideoBufferSize);
  if (!shared_) {
    for (std::size_t i = 0; i < count; ++i) {
      bytes_[offset + 2 * i] = ch;
      bytes_[offset + 2 * i + 1] = attr;
    }
  } else {
    for (std::size_t i = 0; i < count; ++i) {
      Byte(offset + 2 * i).store(ch, std::memory_order_relaxed);
      Byte(offset + 2 * i + 1).store(attr, std::memory_order_relaxed);
    }
  }
  generation_.fetch_add(1, std::memory_order_release);
}

VideoImage VideoBuffer::Snapshot() const {
  VideoImage image;
  // While shared, a write under way may show up only in part.
  CopyOut(0, image);
  return image;
}

}  // namespace vrn::platform
