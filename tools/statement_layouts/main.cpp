// Writes the statement layout files "<name>.egd" from their readable sources:
//   tavrin_statement_layouts <output folder> <source.txt>...
// Each file is written whole (the grid file's checksum over the new text); a
// source that cannot be read stops the build with the reason.
#include <cstdio>
#include <string>

#include "platform/fs/file_io.h"
#include "platform/fs/folders.h"
#include "platform/grid/grid_file.h"
#include "statements/statement_layout_source.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <output folder> <source.txt>...\n", argv[0]);
    return 2;
  }
  const std::string output = argv[1];
  if (!platform::CreateFolder(output)) {
    std::fprintf(stderr, "%s: cannot create the folder\n", output.c_str());
    return 1;
  }
  for (int i = 2; i < argc; ++i) {
    std::string text, error;
    statements::StatementLayout layout;
    if (!platform::ReadFileBytes(argv[i], text) || !statements::ReadStatementLayoutSource(text, layout, &error)) {
      std::fprintf(stderr, "%s: %s\n", argv[i], error.empty() ? platform::FsLastError().c_str() : error.c_str());
      return 1;
    }
    const std::string path = output + "/" + layout.name + ".egd";
    if (!platform::grid::SaveGridFile(layout.grid, path)) {
      std::fprintf(stderr, "%s: %s\n", path.c_str(), platform::grid::GridFileLastError().c_str());
      return 1;
    }
  }
  return 0;
}
