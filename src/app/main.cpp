/*
 * Passes the command-line arguments, without the program name, to app::run and returns its result.
 */
#include <string>
#include <vector>

#include "app/Runner.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return app::run(args);
}
