// Shared by the benchmarks: extra result lines "BENCH <name> <value> <unit>", printed after the run.
#pragma once

#include <string>

namespace bench {

/// Records one result line; every line is printed once the benchmarks have run.
void report(const std::string& name, double value, const std::string& unit);

}  // namespace bench
