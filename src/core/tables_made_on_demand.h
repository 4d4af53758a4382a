#pragma once
// A table a module makes, empty, the first time it needs it. Each such module
// lists its own for a data folder, so that whoever copies a whole data folder
// (the first run, a backup) can have them made without knowing whose they are.
#include <functional>
#include <string>
#include <vector>

namespace core {

struct TableMadeOnDemand {
  std::string place;                             // its place in the data folder: "rsk/hmc.edb"
  std::function<bool(std::string* error)> make;  // makes it there, empty; false with the reason
};
using TablesMadeOnDemand = std::vector<TableMadeOnDemand>;

}  // namespace core
