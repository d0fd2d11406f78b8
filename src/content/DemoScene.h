#pragma once

namespace tumble {

class Engine;

/// "Demo": a few objects wandering over a small floor on routines; the default scene until the matches
/// exist, and a smoke test of the frame.
void RegisterDemoScene(Engine& engine);

}  // namespace tumble
