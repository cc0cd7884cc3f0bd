// The bodies of the fuzz targets: each takes one input and aborts when a property it checks does
// not hold. The libFuzzer binaries call them, and the ordinary test suite replays the corpus in
// fuzz/corpus/ through them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fuzz {

/// The input split at NUL bytes into command-line arguments, through the flag parser.
void options(const uint8_t* data, size_t size);
/// The input as an --input script, through its parser.
void inputScript(const uint8_t* data, size_t size);
/// The input written as a preference store file, then opened, changed, committed and reopened.
void prefsFile(const uint8_t* data, size_t size);

}  // namespace fuzz
