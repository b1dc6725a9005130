// A small scene that shows what the renderer does: glowing sprites, a bloom-lit ring, text with
// icon glyphs and a looping particle burst. The game shows it, with music, until its own scenes
// exist; the screenshot test and the benchmark build on it.
#pragma once

namespace engine {

class SceneManager;

/// Builds the sample's objects into the scene being built (or the active one).
void buildRenderSample();
/// Registers the scene "RenderSample" (camera sized to the screen, 100 pixels per unit).
void registerRenderSample(SceneManager& scenes);

}  // namespace engine
