// The "SensorCheck" scene: a black screen with the live sensor readings and the five movement
// rows, for a player (or us) to check a phone. The web page opens it with "#sensors".
#pragma once

namespace engine {
class SceneManager;
}  // namespace engine

namespace game {

inline constexpr char SENSOR_CHECK_SCENE[] = "SensorCheck";

/// Registers the scene "SensorCheck".
void registerSensorCheckScene(engine::SceneManager& scenes);

}  // namespace game
