// "LoadingScene": creates the loading page, which carries the player into the next scene.
#pragma once

#include <functional>

#include "platform/core/Engine.h"

namespace content {

/// Makes the animated goat head shown on the loading page (with its animator).
using HeadBuilder = std::function<eng::GameObject&(eng::Engine&)>;

void registerLoadingScene(eng::Engine& e, HeadBuilder head);
/// The page template: its camera, light, goat head, bar images and label style.
const eng::Template& loadingPageTemplate(eng::Engine& e, const HeadBuilder& head);
/// A plain head for tests.
eng::GameObject& buildStandInHead(eng::Engine& e);

}  // namespace content
