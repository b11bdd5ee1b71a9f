#include "platform/video.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vrn::platform {
namespace {

// A buffer whose every byte tells where it is, so that a byte in the wrong place shows.
void Number(VideoBuffer& video) {
  for (std::size_t i = 0; i < kVideoBufferSize; ++i) {
    video.Set(i, static_cast<std::uint8_t>(i * 7 + i / 256));
  }
}

// The plain copies of a buffer alone and the atomic ones of a shared buffer give the same bytes,
// overlapping moves in both directions included.
TEST(VideoBuffer, AloneAndSharedTheBulkWritesGiveTheSameScreen) {
  const std::vector<std::uint8_t> source(300, 0xAB);
  struct Case {
    std::string name;
    std::function<void(VideoBuffer&)> op;
  };
  const std::vector<Case> cases = {
      {"move up by a row, overlapping", [](VideoBuffer& v) { v.Move(0, 160, 24 * 160); }},
      {"move down by a row, overlapping", [](VideoBuffer& v) { v.Move(160, 0, 24 * 160); }},
      {"move by one byte", [](VideoBuffer& v) { v.Move(11, 10, 500); }},
      {"move onto itself", [](VideoBuffer& v) { v.Move(40, 40, 100); }},
      {"move to the spare bytes", [](VideoBuffer& v) { v.Move(3998, 0, 4); }},
      {"copy in", [&](VideoBuffer& v) { v.CopyIn(3702, source); }},
      {"fill", [](VideoBuffer& v) { v.Fill(1, 3999, 0x20); }},
      {"fill cells", [](VideoBuffer& v) { v.FillCells(CellOffset(5, 25), 76, ' ', 0x1F); }},
      {"nothing", [](VideoBuffer& v) { v.Move(0, 10, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VideoBuffer alone;
    VideoBuffer shared;
    shared.SetShared(true);
    Number(alone);
    Number(shared);
    const std::uint64_t before = alone.Generation();
    c.op(alone);
    c.op(shared);
    EXPECT_EQ(alone.Snapshot(), shared.Snapshot());
    EXPECT_GT(alone.Generation(), before);  // the renderer sees a change
    std::array<std::uint8_t, 200> out_alone{}, out_shared{};
    alone.CopyOut(3802, out_alone);
    shared.CopyOut(3802, out_shared);
    EXPECT_EQ(out_alone, out_shared);
  }
}

TEST(VideoBuffer, FillCellsPutsTheCharacterAndTheAttributeInEveryCell) {
  VideoBuffer video;
  Number(video);
  const VideoImage before = video.Snapshot();
  video.FillCells(CellOffset(78, 3), 5, 'x', 0x4E);  // from the end of row 3 into row 4
  const VideoImage after = video.Snapshot();
  for (std::size_t i = 0; i < kVideoBufferSize; ++i) {
    const std::size_t first = CellOffset(78, 3);
    if (i >= first && i < first + 10) {
      EXPECT_EQ(after[i], (i - first) % 2 == 0 ? 'x' : 0x4E) << i;
    } else {
      EXPECT_EQ(after[i], before[i]) << i;
    }
  }
}

}  // namespace
}  // namespace vrn::platform
