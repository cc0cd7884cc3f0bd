// Runs every benchmark, then prints one "BENCH <name> <value> <unit>" line per result so runs can be
// compared line by line (Google Benchmark's own table is printed as usual before them).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "Bench.h"

namespace bench {
namespace {
struct Line {
  std::string name;
  double value;
  std::string unit;
};
std::vector<Line>& lines() {
  static std::vector<Line> l;
  return l;
}
}  // namespace

void report(const std::string& name, double value, const std::string& unit) { lines().push_back({name, value, unit}); }

class LineReporter : public benchmark::ConsoleReporter {
 public:
  // No colour codes: the BENCH lines must start at the beginning of a line.
  LineReporter() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.error_occurred || r.run_type != Run::RT_Iteration) continue;
      // Names like "BM_EmptyFrame" or "BM_Updates/5000" become "empty_frame", "updates_5000".
      std::string n = r.benchmark_name();
      if (n.rfind("BM_", 0) == 0) n.erase(0, 3);
      std::string out;
      for (size_t i = 0; i < n.size(); ++i) {
        const char c = n[i];
        if (c == '/' || c == ':') {
          out += '_';
        } else if (std::isupper(static_cast<unsigned char>(c))) {
          if (i > 0 && out.back() != '_') out += '_';
          out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else {
          out += c;
        }
      }
      report(out, r.GetAdjustedRealTime(), benchmark::GetTimeUnitString(r.time_unit));
    }
  }
};

}  // namespace bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench::LineReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  for (const auto& l : bench::lines()) std::printf("BENCH %s %.6g %s\n", l.name.c_str(), l.value, l.unit.c_str());
  return 0;
}
