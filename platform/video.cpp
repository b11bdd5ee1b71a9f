#include "platform/video.h"

#include <cassert>

namespace vrn::platform {

VideoBuffer::VideoBuffer() {
  for (std::size_t i = 0; i < kVideoBufferSize; ++i) {
    // A cleared screen: blanks in light grey on black.
    bytes_[i].store(i % 2 == 0 ? 0x20 : 0x07, std::memory_order_relaxed);
  }
}

void VideoBuffer::PutCell(int col, int row, std::uint8_t ch, std::uint8_t attr) {
  const std::size_t at = CellOffset(col, row);
  bytes_[at].store(ch, std::memory_order_relaxed);
  bytes_[at + 1].store(attr, std::memory_order_relaxed);
  generation_.fetch_add(1, std::memory_order_release);
}

void VideoBuffer::CopyOut(std::size_t offset, std::span<std::uint8_t> dst) const {
  assert(offset + dst.size() <= kVideoBufferSize);
  for (std::size_t i = 0; i < dst.size(); ++i) {
    dst[i] = bytes_[offset + i].load(std::memory_order_relaxed);
  }
}

void VideoBuffer::CopyIn(std::size_t offset, std::span<const std::uint8_t> src) {
  assert(offset + src.size() <= kVideoBufferSize);
  for (std::size_t i = 0; i < src.size(); ++i) {
    bytes_[offset + i].store(src[i], std::memory_order_relaxed);
  }
  generation_.fetch_add(1, std::memory_order_release);
}

void VideoBuffer::Move(std::size_t dst, std::size_t src, std::size_t count) {
  assert(dst + count <= kVideoBufferSize && src + count <= kVideoBufferSize);
  if (dst < src) {
    for (std::size_t i = 0; i < count; ++i) {
      bytes_[dst + i].store(bytes_[src + i].load(std::memory_order_relaxed),
                            std::memory_order_relaxed);
    }
  } else if (dst > src) {
    for (std::size_t i = count; i > 0; --i) {
      bytes_[dst + i - 1].store(bytes_[src + i - 1].load(std::memory_order_relaxed),
                                std::memory_order_relaxed);
    }
  }
  generation_.fetch_add(1, std::memory_order_release);
}

void VideoBuffer::Fill(std::size_t offset, std::size_t count, std::uint8_t value) {
  assert(offset + count <= kVideoBufferSize);
  for (std::size_t i = 0; i < count; ++i) {
    bytes_[offset + i].store(value, std::memory_order_relaxed);
  }
  generation_.fetch_add(1, std::memory_order_release);
}

VideoImage VideoBuffer::Snapshot() const {
  VideoImage image;
  for (std::size_t i = 0; i < kVideoBufferSize; ++i) {
    image[i] = bytes_[i].load(std::memory_order_relaxed);
  }
  return image;
}

}  // namespace vrn::platform
