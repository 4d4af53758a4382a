#pragma once
// Grid table files (".egd"): the whole grid as a versioned UTF-8 text, written
// atomically. See grid_file.cpp for the format.
#include <string>

#include "platform/grid/grid_model.h"

namespace platform::grid {

// The file text of a model, and the model of a file text. A text that is not a
// grid table file, of a later version, or damaged gives false and leaves model
// as it was; the reason is in GridFileLastError().
std::string GridFileText(const GridModel& model);
bool ReadGridFileText(const std::string& text, GridModel& model);

bool SaveGridFile(const GridModel& model, const std::string& path);
bool LoadGridFile(GridModel& model, const std::string& path);

const std::string& GridFileLastError();

}  // namespace platform::grid
