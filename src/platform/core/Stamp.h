// Process-wide stamps: each call returns a number no earlier call returned, never 0. Revisions that
// readers compare (a store's, a controller's) and identities (a mesh's) take them, so two different
// things, or two states of one thing, never share one.
#pragma once

#include <cstdint>

namespace eng {

uint64_t nextStamp();

}  // namespace eng
