// Every input of the fuzz corpus, replayed through its target: the properties the fuzzers check
// hold in the ordinary build too.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/FuzzTargets.h"

namespace {

void replay(const std::string& corpus, void (*target)(const uint8_t*, size_t)) {
  const std::filesystem::path dir = std::filesystem::path(HC_FUZZ_CORPUS) / corpus;
  ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
  bool any = false;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    SCOPED_TRACE(entry.path().string());
    target(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    any = true;
  }
  EXPECT_TRUE(any) << "the corpus " << dir << " is empty";
}

}  // namespace

TEST(FuzzCorpus, Options) { replay("options", fuzz::options); }
TEST(FuzzCorpus, InputScript) { replay("input_script", fuzz::inputScript); }
TEST(FuzzCorpus, PrefsFile) { replay("prefs_file", fuzz::prefsFile); }
