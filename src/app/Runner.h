// The runner: builds the engine from the flags, runs the frames in a window or headless, and
// writes the dump and screenshot at the end.
#pragma once

#include <string>
#include <vector>

namespace app {

/// Runs the app with these arguments (argv without the program name). Returns the exit status.
int run(const std::vector<std::string>& args);

}  // namespace app
