// Flickbeat in the browser: the App on the web backend, driven by the browser's frame callback.
// Until the game's own scenes exist it shows the renderer's sample scene over the tutorial's
// music loop; "#sensors" opens the sensor check instead.
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/platform/web/web_app.h"
#include "engine/platform/web/web_backend.h"
#include "engine/platform/web/web_debug.h"
#include "engine/platform/web_audio/web_audio_output.h"
#include "engine/render/sample_scene.h"
#include "game/gameplay/gameplay_enums.h"
#include "game/scenes/sensor_check.h"
#include "game/scenes/sensor_check_scene.h"

namespace {

void playSampleMusic() {
  engine::SceneObject& music = engine::SceneObject::create("SampleMusic");
  music.dontDestroyOnLoad();
  auto& source = music.addComponent<engine::AudioSource>();
  source.setClip(engine::AudioClip::load("Audio/tutorial_loop"));
  source.setLoop(true);
  source.play();
}

// The page's tests read the sensor check's counts: {"fired": [...], "inverted": [...]} in the
// order forward, towards, left, right, up; {} when the scene is not running.
std::string sensorCounts() {
  const game::SensorCheck* check = game::SensorCheck::find();
  if (!check)
    return "{}";
  using game::GameplayMode;
  std::string fired;
  std::string inverted;
  for (GameplayMode m :
       {GameplayMode::GAMEPLAY_FRONT, GameplayMode::GAMEPLAY_BACK, GameplayMode::GAMEPLAY_LEFT,
        GameplayMode::GAMEPLAY_RIGHT, GameplayMode::GAMEPLAY_UP}) {
    fired += (fired.empty() ? "" : ",") + std::to_string(check->firedCount(m));
    inverted += (inverted.empty() ? "" : ",") + std::to_string(check->invertedCount(m));
  }
  return "{\"fired\":[" + fired + "],\"inverted\":[" + inverted + "]}";
}

}  // namespace

int main() {
  engine::installWebFacilities();
  engine::setAudioOutput(engine::WebAudioOutput::open());
  auto backend = std::make_unique<engine::WebBackend>();
  engine::WebBackend& web = *backend;
  auto app = std::make_unique<engine::App>(std::move(backend));
  engine::exposeDebugState(web);
  if (!web.hasGraphics())
    engine::log("Flickbeat: WebGL2 is not available in this browser");
  web.attach(*app);
  engine::registerRenderSample(app->scenes());
  game::registerSensorCheckScene(app->scenes());
  engine::registerDebugQuery("sensors", sensorCounts);
  if (engine::pageFragment() == "#sensors") {
    app->scenes().loadScene(game::SENSOR_CHECK_SCENE);
  } else {
    app->scenes().loadScene("RenderSample");
    playSampleMusic();
  }
  engine::runWebApp(std::move(app));
  return 0;
}
