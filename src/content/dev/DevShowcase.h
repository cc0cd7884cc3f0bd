// "DevShowcase": a small lit village street that exercises the renderer (shadows, fog, hemisphere
// ambient, vertex-coloured props, a sprite sign and 240 instanced crates).
#pragma once

namespace eng {
class Engine;
}

namespace content {

void registerDevShowcase(eng::Engine& engine);

}  // namespace content
