// VRN, the reminder and calendar program: "vrn -e" the Event section, "vrn -r" the Reminder
// section, "vrn <date> <category> <days> <description>" Quick Add, "vrn" alone the command menu.
#include <memory>
#include <string>
#include <vector>

#include "apps/spine.h"
#include "platform/cp437.h"
#include "platform/host.h"

int main(int argc, char** argv) {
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
