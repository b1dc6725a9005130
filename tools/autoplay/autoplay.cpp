/*
 * Plays songs by stepping a headless App frame by frame while a simulated player feeds it motion,
 * and collects the outcome in a SongReport. play() finds the song, installs the feed and opens the
 * first scene; playFrames() then steps until the results or the time limit, and calls
 * takeContinue() when the judge reports a game over. The current song, its result and the diamond
 * balance go through static state in CurrentLevel and UserData, so songs have to be played one
 * after another.
 */
#include "tools/autoplay/autoplay.h"

#include <algorithm>
#include <chrono>

#include "engine/core/scene.h"
#include "engine/platform/headless/headless.h"
#include "engine/render/graphics_info.h"
#include "engine/render/screen.h"
#include "engine/services/services.h"
#include "game/gameplay/constants.h"
#include "game/gameplay/controller/game_view_controller.h"
#include "game/gameplay/judge/scrolling_game_manager.h"
#include "game/menus/scene_names.h"
#include "game/progress/current_level.h"
#include "game/progress/screens/game_over_screen.h"
#include "game/progress/user_data.h"
#include "game/scenes/register_game.h"
#include "game/songs/songs.h"
#include "tests/support/simulated_player/headless_feed.h"

namespace game::autoplay {
namespace {

// play() counts log lines that contain this text, so it must match the game's wording exactly or
// the forgiven count stays at 0.
constexpr char FORGIVEN_LINE[] = "MOTION INVERTED: allowing for this time";

// Null while no scene with a GameViewController is loaded. The controller keeps ownership, so the
// pointer must not be held across a frame that may change the scene.
ScrollingGameManager* judgeOf(engine::App& app) {
  const auto found = app.scenes().findObjectsOfType<GameViewController>();
  return found.empty() ? nullptr : found.front()->scGameManager.get();
}

GameOverScreen* overlayOf(engine::App& app) {
  const auto found = app.scenes().findObjectsOfType<GameOverScreen>(/*includeInactive=*/true);
  return found.empty() ? nullptr : found.front();
}

std::string activeScene(engine::App& app) {
  return app.scenes().activeScene().name();
}

// The first scene of a song, as the menu opens it: the loading scene where the game has one.
std::string firstSceneOfASong(engine::App& app) {
  return app.scenes().hasScene(scene_names::LOADING_SCENE) ? scene_names::LOADING_SCENE
                                                           : scene_names::GAME_SCENE;
}

}  // namespace

Autoplay::Autoplay(const AutoplayDef& def) : def_(def) {
  // Screen size and graphics limits are set first so that they are in place when the app is made.
  engine::setHeadlessScreenSize({});
  engine::GraphicsInfo graphics;
  graphics.maxTextureSize = 16384;
  engine::setHeadlessGraphicsInfo(graphics);
  engine::HeadlessApp headless = engine::makeHeadlessApp();
  app_ = std::move(headless.app);
  backend_ = headless.backend;
  // A phone of today: the game keeps its full effects on a device with several cores.
  if (auto* recording = dynamic_cast<engine::RecordingServices*>(&engine::services()))
    recording->info.processorCount = 8;
  registerGame(*app_);
}

Autoplay::~Autoplay() {
  app_.reset();
}

SongReport Autoplay::play(std::string_view songId,
                          const std::function<void(sim::SimulatedPlayer&)>& edit) {
  SongReport report;
  report.songId = std::string(songId);
  if (!def_.keepLog)
    log_.clear();
  // With `keepLog` the lines of earlier songs are still there; starting the scan here keeps their
  // errors out of this song's report.
  const std::size_t firstLine = log_.lines().size();
  Songs::initializeSynchronously();
  const SongData* song = Songs::getSongDataBySongId(songId);
  // The id is compared too, so a lookup that answered with a different song is reported as a fault
  // instead of being played.
  if (!song || song->id != songId) {
    report.faults.push_back("the catalogue has no song \"" + report.songId + "\"");
    return report;
  }
  // takeContinue() later assigns a new plan to this same object, and the feed is not installed
  // again for it.
  sim::SimulatedPlayer player =
      sim::SimulatedPlayer::forSong(*song, PlayerLevel::PLAYER_LEVEL_1, def_.player);
  if (edit)
    edit(player);
  auto feed = sim::HeadlessFeed::install(*app_, *backend_, player, sim::gameMusic(*app_));
  CurrentLevel::songId = report.songId;
  const std::string first = firstSceneOfASong(*app_);
  // The scene changes at the end of the frame that asks for it.
  if (openScene(*app_, first) && (app_->step(), activeScene(*app_) == first))
    playFrames(report, player, *song, edit);
  else
    report.faults.push_back("the song's first scene \"" + first + "\" did not open");
  // Runs whether or not the scene opened, and before the local `player` goes out of scope.
  feed->uninstall(*app_);
  report.hearts = CurrentLevel::hearts;
  report.accuracy = CurrentLevel::accuracy;
  const auto& lines = log_.lines();
  // Has to come after playFrames(), which assigns `report.judgements` as a whole and would wipe
  // the forgiven count. An error line is a fault even when the song reached its results.
  for (std::size_t i = firstLine; i < lines.size(); ++i) {
    if (lines[i].level == engine::LogLevel::ERROR)
      report.faults.push_back("error logged: " + lines[i].text);
    else if (lines[i].text.find(FORGIVEN_LINE) != std::string::npos)
      ++report.judgements.forgiven;
  }
  return report;
}

void Autoplay::playFrames(SongReport& report, sim::SimulatedPlayer& player, const SongData& song,
                          const std::function<void(sim::SimulatedPlayer&)>& edit) {
  using Clock = std::chrono::steady_clock;
  // The limit runs on the backend's game clock, while the frame times below use the wall clock;
  // the two need not advance together.
  const double start = backend_->now();
  const double until = start + def_.maxSeconds;
  std::vector<double> milliseconds;
  JudgementTally tally;
  while (activeScene(*app_) != scene_names::END_GAME) {
    if (backend_->now() >= until) {
      report.faults.push_back("no results after " + std::to_string(def_.maxSeconds) +
                              " s of game clock (in \"" + activeScene(*app_) + "\")");
      break;
    }
    // The audio time is read before the step and the judge's state after it, so the tally receives
    // both sides of the frame. It is 0 while there is no judge.
    const ScrollingGameManager* before = judgeOf(*app_);
    const float judgedTime = before ? before->currentAudioTime : 0;
    const Clock::time_point began = Clock::now();
    app_->step();
    // Only step() is timed, not the lookups around it. Frames without a judge, such as those of a
    // loading scene, count as well.
    milliseconds.push_back(std::chrono::duration<double, std::milli>(Clock::now() - began).count());
    // Looked up again because the step may have changed the scene and destroyed the earlier judge.
    const ScrollingGameManager* judge = judgeOf(*app_);
    if (!judge)
      continue;
    tally.observe(*judge, judgedTime);
    // The tally restarts only when a continue was really taken. Otherwise the loop keeps stepping,
    // and asks again in the next frame if the game is still over.
    if (judge->gameOver && takeContinue(report, player, song, edit))
      tally.startOver();
  }
  // The results screen writes the result as it starts.
  app_->runFrames(2);
  // Includes the two extra frames run just above.
  report.gameSeconds = backend_->now() - start;
  report.frames = framePercentiles(std::move(milliseconds));
  report.judgements = tally.judgements();
}

// Returns true only once the continue button has been pressed. False covers both a used-up
// allowance and an overlay that is not ready yet, so calling it in each frame of a game over is
// fine.
bool Autoplay::takeContinue(SongReport& report, sim::SimulatedPlayer& player, const SongData& song,
                            const std::function<void(sim::SimulatedPlayer&)>& edit) {
  if (report.continues >= def_.continues)
    return false;
  GameOverScreen* overlay = overlayOf(*app_);
  // The button is pressed only while the countdown runs and no button has been clicked, so one
  // offer is not answered twice.
  if (!overlay || !overlay->countingDown || overlay->buttonClicked)
    return false;
  // Only the shortfall is added: with a price of 10 and a balance of 4, the player would be given
  // 6.
  const int balance = UserData::getCurrentDiamondCount();
  if (balance < GameOverScreen::DIAMONDS_TO_CONTINUE)
    UserData::addDiamonds(GameOverScreen::DIAMONDS_TO_CONTINUE - balance);
  ++report.continues;
  // The player tries again with fresh luck: the same skill, another seed.
  sim::SimulatedPlayerDef again = def_.player;
  // The offset is added to the configured seed, not to the last one used, so seed s gives s + 1
  // for the first continue and s + 2 for the second. The counter must already be raised, or the
  // first retry would repeat the same luck.
  again.seed += static_cast<std::uint64_t>(report.continues);
  // Planning anew discards what `edit` changed before, so it is applied again below.
  player = sim::SimulatedPlayer::forSong(song, PlayerLevel::PLAYER_LEVEL_1, again);
  if (edit)
    edit(player);
  // Pressed last, when the diamonds are there and the new plan is in place.
  overlay->continueWithDiamondsButtonAction();
  return true;
}

std::vector<std::string> catalogueSongIds() {
  // The catalogue has to be loaded before it is listed; callers need not have played a song first.
  Songs::initializeSynchronously();
  std::vector<std::string> ids;
  for (const SongData& song : Songs::getAvailableSongs())
    ids.push_back(song.id);
  return ids;
}

std::vector<std::string> shortSongIds() {
  // These ids come from constants, so unlike catalogueSongIds() this does not load the catalogue.
  return {Constants::SHORT_SONG_1, Constants::SHORT_SONG_2, Constants::SHORT_SONG_3};
}

}  // namespace game::autoplay
