#include "platform/terminal.h"

#include <curses.h>
#include <dlfcn.h>
#include <term.h>

#include <string>
#include <string_view>
// The terminfo header's macros for capability names would clash with ordinary words below.
#undef lines
#undef columns

namespace vrn::platform {

namespace {

std::string Lower(const char* text) {
  std::string s = text ? text : "";
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

bool EndsWith(const std::string& s, std::string_view tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// A function of the terminfo library (nullptr when the library has none of that name).
template <typename Function>
Function TerminfoFunction(void* library, const char* name) {
  return reinterpret_cast<Function>(::dlsym(library, name));
}

}  // namespace

bool TerminalShowsColour(const char* term, const char* no_color) {
  if (no_color && *no_color) return false;
  const std::string t = Lower(term);
  if (t.empty() || t == "dumb") return false;
  if (t.size() > 2 && t.compare(0, 2, "vt") == 0 && t[2] >= '0' && t[2] <= '9') return false;
  if (EndsWith(t, "-m") || EndsWith(t, "-mono") || t.find("-m-") != std::string::npos ||
      t.find("-mono-") != std::string::npos) {
    return false;
  }
  return true;
}

TerminalFeatures TerminalFeaturesOf(const char* term, const char* no_repeat) {
  TerminalFeatures features{.repeat = false, .move_to_column = false};
  if (term == nullptr || *term == '\0') return features;
  // The terminfo library is loaded here, for a terminal that is drawn on, and not by every start:
  // a run that writes plain lines (the reminder at login into a file, cron, a script) would pay
  // for loading and relocating it. Without the library the moves every terminal has are used.
  // Once loaded it stays, as a linked library would (what it keeps for itself stays reachable).
  void* library = ::dlopen(VRN_TERMINFO_SONAME, RTLD_LAZY | RTLD_LOCAL);
  if (library == nullptr) return features;
  const auto setup = TerminfoFunction<decltype(&::setupterm)>(library, "setupterm");
  const auto string_of = TerminfoFunction<decltype(&::tigetstr)>(library, "tigetstr");
  const auto set_current = TerminfoFunction<decltype(&::set_curterm)>(library, "set_curterm");
  const auto drop = TerminfoFunction<decltype(&::del_curterm)>(library, "del_curterm");
  int error = 0;
  // The entry is read into the library's own current terminal, which is dropped again at once.
  if (setup && string_of && set_current && drop && setup(term, -1, &error) == OK) {
    auto has = [string_of](const char* capability) {
      std::string name = capability;
      const char* value = string_of(name.data());
      return value != nullptr && value != reinterpret_cast<const char*>(-1) && *value != '\0';
    };
    features.repeat = has("rep") && !(no_repeat && *no_repeat);
    features.move_to_column = has("hpa");
    drop(set_current(nullptr));
  }
  return features;
}

}  // namespace vrn::platform
