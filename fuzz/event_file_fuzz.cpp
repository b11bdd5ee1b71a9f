// VRN.DAT as the start-up loads it: checked, rolled forward into the archive, saved back.
// A refused file stays as it was and nothing is archived; an accepted one loads again once
// saved; a start-up after a run that archived but never saved archives nothing twice; the
// archive written loads in the past-events view.
#include <cstddef>
#include <cstdint>

#include "core/store.h"
#include "fuzz/harness.h"
#include "program/event_file.h"

using namespace vrn;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input = fuzz::Bytes(data, size);
  fuzz::Pc pc;
  pc.Put(kEventFileName, input);

  auto probe = std::make_unique<EventTable>();
  const bool compatible = ReadEventFile(pc.dos(), *probe).Ok();
  auto first = fuzz::StartedState(pc);
  bool loaded = false;
  const int status = pc.Run([&] { loaded = LoadEventTable(*first); });
  if (!compatible) {
    VRN_FUZZ_CHECK(!loaded && status == 0);
    VRN_FUZZ_CHECK(pc.Get(kEventFileName) == input);
    VRN_FUZZ_CHECK(!pc.Get(kArchiveFileName));
    return 0;
  }
  // More missed lines than keys to page them: the run ended before anything was archived.
  if (status == -1) {
    VRN_FUZZ_CHECK(!pc.Get(kArchiveFileName));
    return 0;
  }
  VRN_FUZZ_CHECK(loaded && status == 0);
  VRN_FUZZ_CHECK(pc.Get(kEventFileName) == input);  // the load itself writes only the archive
  const std::optional<std::string> archived = pc.Get(kArchiveFileName);

  // The run ended without saving; the next start-up finds the same past events.
  auto second = fuzz::StartedState(pc);
  VRN_FUZZ_CHECK(pc.Run([&] { loaded = LoadEventTable(*second); }) == 0 && loaded);
  VRN_FUZZ_CHECK(pc.Get(kArchiveFileName) == archived);
  VRN_FUZZ_CHECK(pc.Run([&] { VRN_FUZZ_CHECK(SaveEventTable(*second)); }) == 0);

  // What was written loads again, with nothing left to roll forward.
  auto reread = std::make_unique<EventTable>();
  VRN_FUZZ_CHECK(ReadEventFile(pc.dos(), *reread).Ok());
  VRN_FUZZ_CHECK(reread->Count == second->Events->Count);
  auto third = fuzz::StartedState(pc);
  VRN_FUZZ_CHECK(pc.Run([&] { loaded = LoadEventTable(*third); }) == 0 && loaded);
  VRN_FUZZ_CHECK(pc.Get(kArchiveFileName) == archived);
  VRN_FUZZ_CHECK(third->Events->Count == second->Events->Count);
  if (archived) {
    std::vector<EventRecord> events;
    VRN_FUZZ_CHECK(ReadArchiveNewestFirst(pc.dos(), events).Ok());
  }
  return 0;
}
