// The dialog's object template "Prefabs/Modal": a dimmed screen, the tilted panel on its glow
// band, the title, the text, the movement picture, the diamond price, the main button with its
// caption and icon, and the close button, with the entry and exit clips, wired to a Modal.
#pragma once

namespace engine {
class ObjectTemplates;
}  // namespace engine

namespace game {

/// Registers "Prefabs/Modal". Instantiate it under a canvas.
void registerModalTemplate(engine::ObjectTemplates& templates);

}  // namespace game
