// The data directory and the two side files beside the event file: VRN_COL.DAT, the six screen
// colours (8 bytes), and VRN_CAT.DAT, the table of up to 15 categories (482 bytes). Both are
// loaded once at start-up; the colour menu and the category update menu rewrite them at once.
#pragma once

#include <string_view>

#include "core/store.h"

namespace vrn {

struct ProgramState;

// Settles the data directory: when none of the three data files is in the current directory
// (and the program did not start in C:\VRN) it changes to C:\VRN; when C:\VRN does not exist it
// is made (with C: itself) only once the user agrees to create the first file, and becomes the
// data directory then (without a drive C: the current directory stays). Then it takes the lock of
// the data directory for the rest of the run: while another program holds it, it tries again for
// up to lock_wait_ms, then ends the run with kInUseMessage and kExitInUse. It offers to create each
// missing data file, in the order VRN.DAT, VRN_COL.DAT, VRN_CAT.DAT. A refusal, or a file that
// cannot be created ("Unable to create file"), clears Continue and asks nothing more.
//
// Each data file is read once, here: whether it is missing is what its read says, and the
// images read are given to the loads below. The data directory being held for the run, no other
// program changes them in between.
struct DataFileImages {
  FileImage Events, Colours, Categories;
};
DataFileImages CheckDataFiles(ProgramState& state, int lock_wait_ms = 0);

// "<name> file is missing.  Do you want VRN to create it? " at the cursor; true for Y or y.
bool AskCreateMissing(ProgramState& state, std::string_view name);

// Takes the six colours from VRN_COL.DAT (a missing file leaves them as they are). A short file
// or a colour out of range resets them to the colour defaults with the message "VRN_COL.DAT is
// incompatible.  Reseting colors to original values!"; the file stays as it is. The painted
// background and the adapter flag are never taken from the file.
// The image is the file as already read.
void LoadColours(ProgramState& state, const FileImage& file);

// Writes the colours as VRN_COL.DAT (through a safe replace). False when the file could not be
// opened (the DOS error window has been shown; the old file stays).
bool SaveColours(ProgramState& state);

// Reads the category table from VRN_CAT.DAT. A file that cannot be read in full or has a count
// outside 0..15 shows "VRN_CAT.DAT is incompatible.  Program halting!" and ends the program
// (exit code 0). A count of 0 is an empty table: the category update menu can make one.
// The image is the file as already read.
void LoadCategories(ProgramState& state, const FileImage& file);

// Writes the category table as VRN_CAT.DAT (through a safe replace). False when the file could
// not be opened (the DOS error window has been shown; the old file stays).
bool SaveCategories(ProgramState& state);

}  // namespace vrn
