// The object templates of the scrolling track: "Prefabs/LineElement" (a separator line across the
// ramp, and the finish line), "Prefabs/HalfLineElement" (the shorter line under a dot or a
// countdown number) and "Prefabs/CountdownLabel" (a world-space number). The scheduler sizes,
// places and fades them every frame.
#pragma once

namespace engine {
class ObjectTemplates;
}  // namespace engine

namespace game {

/// Registers the three templates with `templates`. A line is one white pixel that the scheduler
/// stretches across the screen (the half line half as wide); a label is a centred bold text.
void registerTrackTemplates(engine::ObjectTemplates& templates);

}  // namespace game
