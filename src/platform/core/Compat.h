// The few gaps between the desktop's C++ library and the web build's (emscripten's libc++ 13 keeps
// coroutines in std::experimental and has no std::bit_cast; a browser has no fontconfig). Code that
// meets one of these uses the names here; everything else includes the standard headers as usual.
#pragma once

#include <cstring>
#include <type_traits>

#if defined(__EMSCRIPTEN__)
#include <experimental/coroutine>
#define HC_SYSTEM_FONTS 0  // no fontconfig: fonts are files shipped with the site
#else
#define HC_SYSTEM_FONTS 1  // families are looked up through fontconfig
#include <bit>
#include <coroutine>
#endif

namespace eng::compat {

#if defined(__EMSCRIPTEN__)
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
#else
using std::coroutine_handle;
using std::suspend_always;
#endif

/// std::bit_cast where the library has it.
template <class To, class From>
requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>) To
    bitCast(const From& from)
noexcept {
#if defined(__EMSCRIPTEN__)
  To to;
  std::memcpy(&to, &from, sizeof(To));
  return to;
#else
  return std::bit_cast<To>(from);
#endif
}

}  // namespace eng::compat
