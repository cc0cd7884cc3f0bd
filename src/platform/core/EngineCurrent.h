// The engine whose frame or hooks are running. Shared by the engine's own source files; everyone
// else asks Engine::current().
#pragma once

namespace eng {

class Engine;

namespace detail {
extern Engine* gCurrent;
}  // namespace detail

}  // namespace eng
