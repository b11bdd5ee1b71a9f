// VRN, the reminder and calendar program: "vrn -e" the Event section, "vrn -r" the Reminder
// section, "vrn <date> <category> <days> <description>" Quick Add, "vrn" alone the command menu.
#include <memory>
#include <string>
#include <vector>

#include "apps/spine.h"
#include "platform/cp437.h"
#include "platform/host.h"

namespace {

constexpr char kUsage[] =
    "Usage: vrn [-e | -r | DATE CATEGORY DAYS DESCRIPTION...]\n"
    "Varnel, a personal reminder and calendar.\n"
    "\n"
    "  vrn             the command menu: the Event section, the Reminder section or Quick Add\n"
    "  vrn -e          the Event section: the month calendar and the lists of events\n"
    "  vrn -r          the Reminder section: today's and the coming events, TODAY.PRT\n"
    "  vrn DATE CAT DAYS DESCRIPTION\n"
    "                  Quick Add: adds one event (a date, a category code, the days of\n"
    "                  notice, the description). DATE: MM-DD-CCYY, YYYY-MM-DD or a day\n"
    "                  name (friday: the next Friday), from today up to 2050\n"
    "  -h, --help      this text\n"
    "  --version       the version\n"
    "\n"
    "Exit codes:\n"
    "  0    a normal end, or a refusal that changed nothing (a missing file not created,\n"
    "       an incompatible file)\n"
    "  1    the run could not save what it changed (the message says why), or it ended\n"
    "       with Esc at \" Critical Error \"\n"
    "  65   Quick Add did not add the event (\"Event not added\": a field refused, a clash\n"
    "       answered N, Esc in the Quick Add menu, or the calendar full)\n"
    "  75   the data directory is in use by another program: nothing was done, try again\n"
    "       later (Quick Add waits up to 3 seconds first)\n"
    "  255  Ctrl-C (Ctrl-Break)\n"
    "  128+N  ended by signal N (SIGTERM, SIGHUP)\n"
    "  other  a run-time error of that number (\"Runtime error N: ...\" is written)\n";

}  // namespace

int main(int argc, char** argv) {
  if (const auto answered =
          vrn::platform::AnswerInfoOption(argc, argv, "vrn", VRN_VERSION, kUsage)) {
    return *answered;
  }
  std::unique_ptr<vrn::platform::Machine> pc =
      vrn::platform::MakeHostMachine(argc > 0 ? argv[0] : "vrn");
  std::vector<std::string> args;
  // A character that code page 437 lacks becomes the control character SUB, which no field
  // accepts, rather than a '?' that would pass for one the user typed.
  for (int i = 1; i < argc; ++i) {
    args.push_back(vrn::platform::Utf8ToCp437(argv[i], vrn::platform::kSubstitute));
  }
  const int code = vrn::RunVrn(*pc, std::move(args));
  pc->Shutdown();
  return code;
}
