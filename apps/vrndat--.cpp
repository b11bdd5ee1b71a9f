// VRNDAT--: adds 24 fixed-date holidays to the event file of the data directory as annual
// events. Other arguments are ignored.

#include "holidays/holiday_adder.h"
#include "platform/host.h"

namespace {

constexpr char kUsage[] =
    "Usage: vrndat--\n"
    "Adds the 24 fixed-date holidays (New Year's Day, Christmas, ...) as annual\n"
    "events to VRN.DAT in the data directory, leaving out those already there.\n"
    "\n"
    "  -h, --help      this text\n"
    "  --version       the version\n"
    "\n"
    "Exit codes:\n"
    "  0    the holidays were added, or nothing changed (VRN.DAT missing or incompatible,\n"
    "       the data directory in use by another program: the line says which)\n"
    "  255  Ctrl-C (Ctrl-Break)\n"
    "  other  VRN.DAT could not be written: a run-time error of that number\n";

}  // namespace

int main(int argc, char** argv) {
  if (const auto answered =
          vrn::platform::AnswerInfoOption(argc, argv, "vrndat--", VRN_VERSION, kUsage)) {
    return *answered;
  }
  std::unique_ptr<vrn::platform::Machine> pc = vrn::platform::MakeHostMachine(argv[0]);
  int code = 0;
  const int halt = pc->runtime().Run(
      pc->con(), [&] { code = vrn::RunHolidayAdder(*pc, vrn::FixedDateHolidays()); });
  pc->Shutdown();
  return halt != 0 ? halt : code;
}
