// The standard library and glm headers most of the project's files include, precompiled once per
// build (HC_PCH): parsing them was most of each file's compile time. Every file still includes what
// it uses, so the code builds the same without it (the web build and clang-tidy read it so).
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
