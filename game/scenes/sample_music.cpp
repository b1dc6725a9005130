/*
 * Plays a loop at once and swaps it for a song when that has been decoded. start() sets up the one
 * audio source and begins the load, update() advances it a slice per frame and makes the swap, and
 * describe() reports both as JSON.
 */
#include "game/scenes/sample_music.h"

#include <nlohmann/json.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "game/songs/songs.h"

namespace game {

// Null when no scene object carries one; with several, the first found.
SampleMusic* SampleMusic::find() {
  const auto found = engine::app().scenes().findObjectsOfType<SampleMusic>();
  return found.empty() ? nullptr : found.front();
}

void SampleMusic::start() {
  source_ = &object().addComponent<engine::AudioSource>();
  source_->setClip(engine::AudioClip::load("Audio/tutorial_loop"));
  source_->setLoop(true);
  source_->play();
  if (!songFile_.empty())
    load_.emplace("Songs/" + songFile_);
}

void SampleMusic::update() {
  // done() is asked before stepFor(), so the swap happens at most once. A load that ends without a
  // result leaves the loop playing.
  if (!load_ || load_->done() || !load_->stepFor(DECODE_SECONDS_PER_FRAME) || !load_->result())
    return;
  engine::log("Sample: playing the song " + songFile_);
  source_->stop();
  source_->setClip(load_->result());
  source_->play();
  playingSong_ = true;
}

std::string SampleMusic::describe() const {
  const engine::PrefetchState* fetch = load_ ? load_->prefetch().get() : nullptr;
  // Success is tested first, so "failed" means finished without success.
  const char* fetchState = !fetch               ? "none"
                           : fetch->succeeded() ? "done"
                           : fetch->finished()  ? "failed"
                                                : "pending";
  return nlohmann::json{{"song", songFile_},
                        {"progress", load_ ? load_->progress() : 0.0},
                        {"received", fetch ? fetch->bytesReceived() : 0},
                        {"total", fetch ? fetch->bytesTotal() : 0},
                        {"fetch", fetchState},
                        {"playing", playingSong_ ? "song" : "loop"}}
      .dump();
}

SampleMusic& playSampleMusic() {
  Songs::initializeSynchronously();
  const auto& songs = Songs::getAvailableSongs();
  engine::SceneObject& music = engine::SceneObject::create("SampleMusic");
  return music.addComponent<SampleMusic>(songs.empty() ? std::string() : songs.front().fileName);
}

}  // namespace game
