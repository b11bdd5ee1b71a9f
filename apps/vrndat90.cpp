// VRNDAT90: adds the 20 movable holidays of 1990 to the event file of the data directory.
// Other arguments are ignored.

#include "holidays/holiday_adder.h"
#include "platform/host.h"

namespace {

constexpr char kUsage[] =
    "Usage: vrndat90\n"
    "Adds the 20 movable holidays of 1990 (Easter, Thanksgiving, ...)\n"
    "to VRN.DAT in the data directory, leaving out those already there.\n"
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
          vrn::platform::AnswerInfoOption(argc, argv, "vrndat90", VRN_VERSION, kUsage)) {
    return *answered;
  }
  std::unique_ptr<vrn::platform::Machine> pc = vrn::platform::MakeHostMachine(argv[0]);
  int code = 0;
  const int halt =
      pc->runtime().Run(pc->con(), [&] { code = vrn::RunHolidayAdder(*pc, vrn::Holidays1990()); });
  pc->Shutdown();
  return halt != 0 ? halt : code;
}
