// INSTALL: copies the system from the distribution (drive A:) into a directory of the user's
// choice, normally C:\VRN, and puts the boot-time reminder into C:\AUTOEXEC.BAT. Other arguments
// are ignored.

#include "install/install.h"
#include "platform/host.h"

namespace {

constexpr char kUsage[] =
    "Usage: vrn-install\n"
    "Copies Varnel's distribution (drive A:) into a directory of your choice, normally\n"
    "C:\\VRN, and adds \"VRN -R\" to C:\\AUTOEXEC.BAT. It asks for both directories.\n"
    "\n"
    "  -h, --help      this text\n"
    "  --version       the version\n"
    "\n"
    "Exit codes:\n"
    "  0    the set-up ran to its end (its last message tells how: completed, aborted,\n"
    "       a directory that could not be written, too little space)\n"
    "  1    a file could not be copied (\" Disk write error.\")\n"
    "  255  Ctrl-C (Ctrl-Break)\n"
    "  other  a run-time error of that number\n";

}  // namespace

int main(int argc, char** argv) {
  if (const auto answered =
          vrn::platform::AnswerInfoOption(argc, argv, "vrn-install", VRN_VERSION, kUsage)) {
    return *answered;
  }
  std::unique_ptr<vrn::platform::Machine> pc = vrn::platform::MakeHostMachine(argv[0]);
  int code = 0;
  const int halt = pc->runtime().Run(pc->con(), [&] { code = vrn::RunInstall(*pc); });
  pc->Shutdown();
  return halt != 0 ? halt : code;
}
