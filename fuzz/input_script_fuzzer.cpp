// libFuzzer entry for fuzz::inputScript (fuzz/FuzzTargets.h).
#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::inputScript(data, size);
  return 0;
}
