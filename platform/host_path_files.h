// Files named by host paths (Dos::ReadHostFile and the rest): the names a user gives a program
// that exchanges files with other programs, which are no DOS names. Read whole, replaced safely
// (platform/safe_replace.h), listed, written whole and removed as listed, each call put to the
// Dos's fault hook first.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/dos.h"
#include "platform/dos_faults.h"
#include "platform/safe_replace.h"

namespace vrn::platform {

class HostPathFiles {
 public:
  HostPathFiles(const DosFaults& faults, SafeReplace& replace)
      : faults_(faults), replace_(replace) {}

  // As the Dos's functions of the same names (platform/dos.h).
  Dos::HostFileRead Read(std::string_view host_path, std::size_t max_size) const;
  Dos::OpenResult Replace(std::string_view host_path);
  int List(std::string_view host_path, std::vector<Dos::HostEntry>* entries) const;
  Dos::HostFileWritten Write(std::string_view host_path, std::string_view bytes);
  int Delete(std::string_view host_path, const Dos::HostEntry& expected) const;

 private:
  // Replace without the fault hook.
  Dos::OpenResult OpenReplace(std::string_view host_path);

  const DosFaults& faults_;
  SafeReplace& replace_;
};

}  // namespace vrn::platform
