#pragma once
// Lets a test see how code copes with a data folder that cannot be written:
// `work` runs in a child process while every folder below `folder` takes no new
// files and every file in it takes no writes. Root writes anywhere, so under
// root the child runs as the user "nobody", who may only read there. The
// folder's permissions come back afterwards.
#include <functional>
#include <optional>
#include <string>

namespace testsupport {

// What `work` returned in the child; none when the child did not get to say it.
// Close the tables the parent holds first: the child inherits them otherwise.
std::optional<std::string> InReadOnlyFolder(const std::string& folder, const std::function<std::string()>& work);

}  // namespace testsupport
