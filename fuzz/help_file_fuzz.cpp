// VRN_HLP.MSG as the help viewer reads it, for every topic: whatever the file holds, the viewer
// shows it or says it cannot, never reads outside it, and never changes it.
#include <cstddef>
#include <cstdint>

#include "fuzz/harness.h"
#include "ui/help.h"
#include "ui/help_file.h"

using namespace vrn;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input = fuzz::Bytes(data, size);
  fuzz::Pc pc;
  pc.Put("VRN_HLP.MSG", input);
  auto state = fuzz::StartedState(pc);
  // Every third topic number, from either place, and the numbers just outside the topics.
  for (int topic = -kHelpTopicCount - 1; topic <= kHelpTopicCount + 1; topic += 3) {
    const HelpRef help{static_cast<HelpTopic>(topic < 0 ? -topic : topic),
                       topic < 0 ? AskedFrom::kFullScreen : AskedFrom::kPopUp};
    VRN_FUZZ_CHECK(pc.Run([&] { ShowHelp(state->ui, help); }) == 0);
  }
  VRN_FUZZ_CHECK(pc.Get("VRN_HLP.MSG") == input);
  return 0;
}
