// VRN_CAT.DAT and VRN_COL.DAT: the first input byte chooses the file, the rest is its content.
// A refused file stays as it was; an accepted one, written back, reads as the same table.
#include <cstddef>
#include <cstdint>

#include "core/store.h"
#include "fuzz/harness.h"

using namespace vrn;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool categories = (data[0] & 1) == 0;
  const std::string input = fuzz::Bytes(data + 1, size - 1);
  fuzz::Pc pc;
  if (categories) {
    pc.Put(kCategoryFileName, input);
    CategoryTable table;
    if (!ReadCategoryFile(pc.dos(), table).Ok()) {
      VRN_FUZZ_CHECK(pc.Get(kCategoryFileName) == input);
      return 0;
    }
    VRN_FUZZ_CHECK(WriteCategoryFile(pc.dos(), table).Ok());
    CategoryTable again;
    VRN_FUZZ_CHECK(ReadCategoryFile(pc.dos(), again).Ok());
    VRN_FUZZ_CHECK(again.Encode() == table.Encode());
  } else {
    pc.Put(kColourFileName, input);
    ColourSet colours = DefaultColourSet();
    if (!ReadColourFile(pc.dos(), colours).Ok()) {
      VRN_FUZZ_CHECK(pc.Get(kColourFileName) == input);
      VRN_FUZZ_CHECK(colours.Encode() == DefaultColourSet().Encode());  // left as it was
      return 0;
    }
    VRN_FUZZ_CHECK(WriteColourFile(pc.dos(), colours).Ok());
    ColourSet again;
    VRN_FUZZ_CHECK(ReadColourFile(pc.dos(), again).Ok());
    VRN_FUZZ_CHECK(again.Encode() == colours.Encode());
  }
  return 0;
}
