// Plugs the screen-space interface into an engine.
#pragma once

#include <string>

namespace eng {

class Engine;

/// Adds the UiSystem (once; later calls do nothing). `withGpu`: a GL context exists (a window);
/// only then are fonts opened and GL used. `fontSetting`: a family name for fontconfig or a font
/// file path; empty means "DejaVu Sans".
void installUi(Engine& engine, bool withGpu, const std::string& fontSetting = {});

}  // namespace eng
