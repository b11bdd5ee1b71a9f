/*
 * Counts DOS calls by kind and file and fails those a rule picks. The constructor installs Decide
 * as the fault hook. Rules, calls and queries all go through FileOfPath, so files match by name
 * alone, whatever the directory or case.
 */
#include "testkit/faults.h"

namespace vrn::testkit {

std::string FileOfPath(std::string_view path) {
  const std::size_t at = path.find_last_of("\\/:");
  std::string name(at == std::string_view::npos ? path : path.substr(at + 1));
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return name;
}

Faults::Faults(platform::Dos& dos, std::vector<FaultRule> rules)
    : dos_(dos), rules_(std::move(rules)) {
  for (FaultRule& rule : rules_) rule.File = FileOfPath(rule.File);
  dos_.SetFaultHook(
      [this](platform::DosCall call, std::string_view path) { return Decide(call, path); });
}

Faults::~Faults() {
  // The hook holds this object's address, so it must go before the object does.
  dos_.SetFaultHook(nullptr);
}

int Faults::Calls(platform::DosCall call, std::string_view file) const {
  const auto it = calls_.find({call, FileOfPath(file)});
  return it == calls_.end() ? 0 : it->second;
}

int Faults::Decide(platform::DosCall call, std::string_view path) {
  const std::string file = FileOfPath(path);
  const int n = ++calls_[{call, file}];
  // The first matching rule wins.
  for (const FaultRule& rule : rules_) {
    if (rule.Call == call && rule.File == file && (rule.Nth == 0 || rule.Nth == n)) {
      ++injected_;
      return rule.Error;
    }
  }
  return 0;
}

}  // namespace vrn::testkit
