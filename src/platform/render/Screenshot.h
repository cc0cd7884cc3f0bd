// Writes what the default framebuffer shows to a PNG. Needs a current GL context; call after the
// frame is drawn and before it is presented.
#pragma once

#include <string>

namespace eng {

/// Reads width x height pixels from the bottom-left of the default framebuffer. Logs and returns
/// false when it cannot read or write.
bool captureScreenshot(const std::string& pngPath, int width, int height);

}  // namespace eng
