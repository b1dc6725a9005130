// Flickbeat in the browser: the App on the web backend, driven by the browser's frame callback.
// Until the game's own scenes exist it shows the renderer's sample scene over the tutorial's
// music loop, while the catalogue's first song is fetched and decoded; then the song plays.
// "#sensors" opens the sensor check instead.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/clip_load.h"
#include "engine/core/app.h"
#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/input/motion_synth.h"
#include "engine/platform/web/web_app.h"
#include "engine/platform/web/web_backend.h"
#include "engine/platform/web/web_debug.h"
#include "engine/platform/web_audio/web_audio_output.h"
#include "engine/render/sample_scene.h"
#include "engine/storage/assets.h"
#include "game/foundation/asset_classes.h"
#include "game/gameplay/gameplay_enums.h"
#include "game/scenes/sensor_check.h"
#include "game/scenes/sensor_check_scene.h"
#include "game/songs/songs.h"

namespace {

// Plays the tutorial's loop at once and swaps to `songFile` once it has been fetched and decoded.
class SampleMusic final : public engine::Component {
 public:
  static inline SampleMusic* instance = nullptr;

  explicit SampleMusic(std::string songFile) : songFile_(std::move(songFile)) {}

  void start() override {
    instance = this;
    source_ = &object().addComponent<engine::AudioSource>();
    source_->setClip(engine::AudioClip::load("Audio/tutorial_loop"));
    source_->setLoop(true);
    source_->play();
    if (!songFile_.empty())
      load_.emplace("Songs/" + songFile_);
  }

  void update() override {
    if (!load_ || load_->done() || !load_->stepFor(DECODE_SECONDS_PER_FRAME))
      return;
    if (!load_->result())
      return;
    engine::log("Sample: playing the song " + songFile_);
    source_->stop();
    source_->setClip(load_->result());
    source_->play();
    playingSong_ = true;
  }

  void onDestroy() override { instance = nullptr; }

  // {"song": name, "progress": 0..1, "received": bytes, "total": bytes, "playing": "song"|"loop"}
  std::string describe() const {
    char buffer[256];
    const engine::PrefetchState* fetch = load_ ? load_->prefetch().get() : nullptr;
    std::snprintf(buffer, sizeof buffer,
                  "{\"song\":\"%s\",\"progress\":%.3f,\"received\":%llu,\"total\":%llu,"
                  "\"fetch\":\"%s\",\"playing\":\"%s\"}",
                  songFile_.c_str(), load_ ? load_->progress() : 0.0,
                  fetch ? static_cast<unsigned long long>(fetch->bytesReceived()) : 0ULL,
                  fetch ? static_cast<unsigned long long>(fetch->bytesTotal()) : 0ULL,
                  !fetch               ? "none"
                  : fetch->succeeded() ? "done"
                  : fetch->finished()  ? "failed"
                                       : "pending",
                  playingSong_ ? "song" : "loop");
    return buffer;
  }

 private:
  // A third of a 60 Hz frame: the scene keeps drawing smoothly while the song decodes.
  static constexpr double DECODE_SECONDS_PER_FRAME = 0.005;

  std::string songFile_;
  engine::AudioSource* source_ = nullptr;
  std::optional<engine::ClipLoad> load_;
  bool playingSong_ = false;
};

void playSampleMusic() {
  game::Songs::initializeSynchronously();
  const auto& songs = game::Songs::getAvailableSongs();
  engine::SceneObject& music = engine::SceneObject::create("SampleMusic");
  music.dontDestroyOnLoad();
  music.addComponent<SampleMusic>(songs.empty() ? std::string() : songs.front().fileName);
}

std::string sampleState() {
  return SampleMusic::instance ? SampleMusic::instance->describe() : "{}";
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

// The picture folders the asset loader chooses for this canvas, and whether the page packaged
// them: {"screens": folder, "sprites": folder, "packaged": [bool, bool]}.
std::string pictureFolders(const engine::WebBackend& web) {
  const int longSide = std::max(web.canvasWidth(), web.canvasHeight());
  const int shortSide = std::min(web.canvasWidth(), web.canvasHeight());
  const std::string screens(game::chooseAssetType(longSide, shortSide).assetSubfolderName);
  const std::string sprites(game::chooseResolutionClass(shortSide).folder);
  auto packaged = [](const std::string& folder) {
    std::error_code ec;
    return std::filesystem::is_directory(engine::assets().root() / "Sprites" / folder, ec)
               ? "true"
               : "false";
  };
  return "{\"screens\":\"" + screens + "\",\"sprites\":\"" + sprites + "\",\"packaged\":[" +
         packaged(screens) + "," + packaged(sprites) + "]}";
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
  engine::registerDebugQuery("sample", sampleState);
  engine::registerDebugQuery("pictureFolders",
                             [backend = &web] { return pictureFolders(*backend); });
  // Keyboard play for a browser without motion (a desktop); a phone's sensor takes over.
  engine::MotionSynth::install(*app, {}, [backend = &web] { return backend->hasMotionSensor(); });
  if (engine::pageFragment() == "#sensors") {
    app->scenes().loadScene(game::SENSOR_CHECK_SCENE);
  } else {
    app->scenes().loadScene("RenderSample");
    playSampleMusic();
  }
  engine::runWebApp(std::move(app));
  return 0;
}
