// Injected DOS failures for tests: rules that fail the n-th call of a kind on a file, and a
// count of the calls made, installed as the DOS fault hook for as long as the object lives.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dos.h"

namespace vrn::testkit {

struct FaultRule {
  platform::DosCall Call;
  std::string File;  // the last part of the DOS path, compared without regard to case
  int Nth = 1;       // the n-th such call on the file fails (0: every one)
  int Error = 162;   // the DOS error it fails with (162: general failure, as an I/O error)
};

class Faults {
 public:
  Faults(platform::Dos& dos, std::vector<FaultRule> rules = {});
  ~Faults();
  Faults(const Faults&) = delete;
  Faults& operator=(const Faults&) = delete;

  // Calls of a kind made on a file so far (failed ones included).
  int Calls(platform::DosCall call, std::string_view file) const;
  // Calls that were made to fail.
  int Injected() const { return injected_; }

 private:
  int Decide(platform::DosCall call, std::string_view path);

  platform::Dos& dos_;
  std::vector<FaultRule> rules_;
  std::map<std::pair<platform::DosCall, std::string>, int> calls_;
  int injected_ = 0;
};

// The last part of a DOS path in upper case.
std::string FileOfPath(std::string_view path);

}  // namespace vrn::testkit
