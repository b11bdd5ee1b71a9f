// vrn-ics: exchanges the events of the data directory with other calendars as iCalendar files
// (export and import).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/ics_command.h"
#include "platform/host.h"

int main(int argc, char** argv) {
  if (const auto answered =
          vrn::platform::AnswerInfoOption(argc, argv, "vrn-ics", VRN_VERSION, vrn::IcsUsage())) {
    return *answered;
  }
  const std::vector<std::string> args(argv + 1, argv + argc);
  const vrn::CommandIo io{
      [] { return vrn::platform::ReadStandardInput(vrn::kLargestIcsInput); },
      [](std::string_view text) { return vrn::platform::WriteStandardOutput(text); },
      [](std::string_view text) { vrn::platform::WriteStandardError(text); }};
  const std::unique_ptr<vrn::platform::Dos> dos = vrn::platform::MakeHostDos(argv[0]);
  return vrn::RunIcsCommand(*dos, args, io);
}
