#pragma once
// The demo-data generator: a department tree and a staff roster, and in the
// full mode also supplier categories, suppliers, regions, member levels,
// customers, their payable and receivable detail accounts and the commission
// tables. Every table it writes is emptied first; the detail-account table
// loses only its "应付账款" and "应收账款" rows.
#include <string>

#include "datamgmt/demo_sources.h"

namespace datamgmt {

struct DemoDataInputs {
  std::string tablePassword;
  std::string programFolder;     // personnel ("rsk"), commission ("tck") and goods ("spk") tables
  std::string supplierFolder;    // "gyfl.edb", "gysz.edb"
  std::string ledgerRootFolder;  // "slkm.edb" directly in it
  std::string customerFolder;    // "fqsz.edb", "khjb.edb", "khsz.edb" and its indexes
  int mode = 21;
};

// Modes 5, 6 and 7 seed the department tree and the staff roster only.
bool SeedsPersonnelOnly(int mode);

// Runs the seeds of the mode; false with the reason in *error when a table
// cannot be opened or a row does not fit. The departments, staff and
// counterparties are one save and the commission tables another: a failure
// leaves every table of its save as it was (and stops before the next).
bool RunDemoSeeds(const DemoDataInputs& inputs, const DemoSources& sources, std::string* error = nullptr);

}  // namespace datamgmt
