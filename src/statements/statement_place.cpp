/*
 * Builds the relative path of a statement's layout and has InstalledPath resolve it.
 */
#include "statements/statement_place.h"

#include "platform/fs/program_folder.h"

namespace statements {

std::string StatementPlace::LayoutFile(const std::string& name) const {
  return platform::InstalledPath(programFolder, "grf/" + name + ".egd");
}

}  // namespace statements
