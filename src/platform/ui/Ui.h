// The screen-space interface in one include: screen images and texts, world text, the pulse
// highlight, the immediate-mode canvas and finding an element's drawn rectangle by name.
// Install it with installUi (Install.h).
#pragma once

#include "platform/ui/Canvas.h"
#include "platform/ui/PulseScale.h"
#include "platform/ui/ScreenImage.h"
#include "platform/ui/ScreenText.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/WorldText.h"
