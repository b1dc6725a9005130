// GameViewController: the component of "GameScene" that runs one game from the first light to
// the results. It picks the song, loads its audio, has it analysed (or lays a fixed-tempo beat
// track for songs that ask for one), builds the chart, creates the move judge, starts the music
// once a fifth of the song is analysed, hands every beat and every acceleration sample (gravity
// removed) to the judge, and carries out what the judge reports through GameManager.
// Start at start() (game_view_controller.cpp); the music's events, the frame and the sensor step
// are in game_view_events.cpp, the judge's reports in game_view_outcomes.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/clip_load.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/render/particle_system.h"
#include "engine/rhythm/rhythm_analyzer.h"
#include "engine/rhythm/rhythm_data.h"
#include "engine/rhythm/rhythm_event_provider.h"
#include "engine/rhythm/rhythm_player.h"
#include "engine/ui/animator.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/circular_progress_bar.h"
#include "game/foundation/color_scheme.h"
#include "game/gameplay/game_manager.h"
#include "game/gameplay/game_state.h"
#include "game/gameplay/judge/heart_in_game_display.h"
#include "game/gameplay/scrolling_motion_control_data.h"
#include "game/songs/song_data.h"

namespace game {

class GameOverScreen;
class GameScene;
class MainCamera;
class ScrollingFTLEffect;
class ScrollingGameManager;

class GameViewController : public engine::Component, public GameManager {
 public:
  GameViewController();
  ~GameViewController() override;

  /// The analyser's progress (0 to 1) at which the music starts.
  static constexpr double MUSIC_START_PROGRESS = 0.2;
  /// Seconds of audio analysed before the analyser reports anything.
  static constexpr double ANALYSIS_INITIAL_LENGTH = 5;
  /// Beats of music played again before the failed entry when a game continues.
  static constexpr int32_t RESUME_BEATS_BEFORE = 9;

  // Scene wiring, set by the scene's builder. Any may be missing: what needs it is skipped.
  engine::Ref<engine::ParticleSystem> fireworksLeft;   ///< inactive until the finish
  engine::Ref<engine::ParticleSystem> fireworksRight;  ///< inactive until the finish
  engine::Ref<GameScene> currentScene;
  engine::Ref<MainCamera> mainCamera;
  engine::Ref<GameOverScreen> gameOverScreen;  ///< on the overlay, inactive until a game over
  /// Its "fadeOut" ends in the scene change to "AdScene" (the scene wires that end).
  engine::Ref<engine::ui::Animator> transitionAnimator;
  engine::Ref<ScrollingFTLEffect> scrollingFTLEffect;
  engine::Ref<engine::ui::CircularProgressBar> accuracyProgressBar;
  engine::Ref<HeartInGameDisplay> heartDisplay;
  engine::Ref<engine::SceneObject> diamondsDisplay;  ///< the in-game diamonds go under it
  engine::Ref<engine::ui::CanvasGroup> uiCanvas;
  engine::Ref<engine::AudioSource> musicAudioSource;
  engine::Ref<engine::rhythm::RhythmAnalyzer> rhythmAnalyzer;
  engine::Ref<engine::rhythm::RhythmPlayer> rhythmPlayer;
  engine::Ref<engine::rhythm::RhythmEventProvider> eventProvider;

  // Own state.
  bool gyroscope = false;  ///< the device's gyroscope is enabled and gives gravity
  std::unique_ptr<ScrollingGameManager> scGameManager;
  GameState gameState;
  bool currentlyFaking = false;
  SongData songData;
  engine::ClipPtr audioClip;
  engine::rhythm::RhythmDataPtr rhythmData;
  ScrollingMotionControlData scrollMotionData;
  const engine::rhythm::BeatTrack* beatsTrack = nullptr;  ///< lives as long as rhythmData
  float lastVolume = 1;
  float bumpIntensity = 1.25f;
  float lastSegmentValue = -1;
  int32_t currentBeatCount = 0;
  bool rainbowMode = false;
  bool gameIsOver = false;  ///< the game is over, until a continue
  ColorScheme currentBackgroundScheme = ColorScheme::COLOR_GREEN;
  engine::Vec3 currentGravity{0, 0, 0};   ///< g
  engine::Vec3 defaultGravity{0, -1, 0};  ///< g, upright portrait without a gyroscope
  /// The application is in the background: the music and the judge's clock are held.
  bool applicationPaused = false;

  /// The song to play: CurrentLevel.songId when set (then stored as the last played level),
  /// else the last played level, else the first short song.
  static std::string chooseSongId();
  /// The catalogue's record of `songId`; an id the catalogue does not list gives the first
  /// song of the first tier, with one log line. nullptr only for an empty catalogue.
  static const SongData* songRecordFor(const std::string& songId);
  /// Adds a beat track to `data` with `numberOfBeats` beats from `start` seconds, `beatDuration`
  /// seconds apart, each at 60 / beatDuration beats per minute.
  static void addBeatTrack(engine::rhythm::RhythmData& data, float start, float beatDuration,
                           int32_t numberOfBeats);
  /// The fixed-tempo track of a song that asks for one; a tempo of 0 becomes 100 in `song`.
  static void addCustomBeatTrack(SongData& song, engine::rhythm::RhythmData& data);
  /// Marks each beat of `track` that a chart entry falls on; only the beats already there.
  static void updateBeatTrackWithMotionControls(engine::rhythm::BeatTrack& track,
                                                const ScrollingMotionControlData& data);
  /// Beats per minute to start with: beat 7's tempo with 8 beats or more, beat 0's with 1 to 7,
  /// 100 without a track or beats.
  static float startingTempo(const engine::rhythm::BeatTrack* track);

  /// Waits for the audio and the analysis, then starts the music and the judge.
  void startGame();

  // The music's events.
  void onMusicBeat(const engine::rhythm::Beat& beat);
  void onMusicVolume(float value);
  void onMusicSegment(float value);
  void onMusicFrequencies(const std::vector<float>& freqs);

  // GameManager.
  void gameOver() override;
  void levelComplete() override;
  void finishLineJustReached() override;
  void resumeFromGameOver() override;
  void addDiamond() override;

 protected:
  void start() override;
  void update() override;
  void fixedUpdate() override;
  void onApplicationPause(bool paused) override;
  void onDestroy() override;

 private:
  void createJudge();
  void placeFireworks();
  bool loadSong();
  void prepareAnalysis();
  void registerHandlers();
  void startMusic();
  void leaveForMenu(const std::string& reason);
  engine::Routine waitForAnalysis();
  // The development auto-play aid (game_view_autoplay.cpp).
  void pollAutoPlayAid();
  engine::Routine fakeMotion();
  /// Fades the music in (from 0, playing) or out (then stopped) over `seconds`; a new fade
  /// replaces the one under way.
  void fadeMusic(bool in, float seconds);
  engine::Routine musicFadeSteps(bool in, float seconds);
  bool hasFigure() const;

  std::optional<engine::ClipLoad> clipLoad_;
  std::vector<int> handlerIds_;
  bool musicWasPlaying_ = false;
  engine::RoutineHandle musicFade_;
};

}  // namespace game
