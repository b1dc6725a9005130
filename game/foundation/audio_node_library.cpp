/*
 * Plays one-shot effects. An id leads through a static table to a file name and a loudness, the
 * file name leads through the clip cache to a decoded clip, and the clip goes to a source on an
 * object made for that one request. initialize() has to run first: with an empty table a request
 * returns without a sound. A routine hosted on the new object destroys it afterwards.
 */
#include "game/foundation/audio_node_library.h"

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/storage/assets.h"

namespace game {

std::map<SoundEffectId, Tuple<std::string, float>> AudioNodeLibrary::idToSoundInfo;

namespace {

// Decoded once per file: a click would otherwise decode its OGG again on every tap.
std::map<std::string, engine::ClipPtr>& decodedClips() {
  static std::map<std::string, engine::ClipPtr> clips;
  return clips;
}

// The clip for an effect file, or nullptr without a log line: a missing effect is silent.
engine::ClipPtr clipFor(const std::string& fileName) {
  auto& clips = decodedClips();
  if (auto found = clips.find(fileName); found != clips.end())
    return found->second;
  const std::string path = "Audio/" + fileName;
  // Both extensions are tested before loading, so a missing effect never reaches load().
  if (!engine::assets().exists(path, ".ogg") && !engine::assets().exists(path, ".wav"))
    return nullptr;
  engine::ClipPtr clip = engine::AudioClip::load(path);
  // A failed load is not cached, so the next request for the same file tries again.
  if (clip)
    clips.emplace(fileName, clip);
  return clip;
}

}  // namespace

void AudioNodeLibrary::initialize() {
  const std::pair<SoundEffectId, Tuple<std::string, float>> rows[] = {
      {SoundEffectId::BACK, {"back", 1.0f}},
      {SoundEffectId::THREE_HEARTS, {"three_hearts", 1.0f}},
      {SoundEffectId::CLICK_NO, {"click_no", 1.0f}},
      {SoundEffectId::CLICK_OK, {"click_ok", 1.0f}},
      {SoundEffectId::CLICK_CONFIRM, {"click_confirm", 1.0f}},
      {SoundEffectId::SUCCESS, {"success", 1.0f}},
      {SoundEffectId::DIAMOND_PICKUP, {"diamond_pickup", 0.6f}},
      {SoundEffectId::CLICK_MUTED, {"click_muted", 1.0f}},
      {SoundEffectId::LOSE_HEART, {"lose_heart", 1.0f}},
      {SoundEffectId::FIREWORKS, {"fireworks", 0.8f}},
  };
  // Assigning rather than inserting means a second call restores rows that were changed in
  // between.
  for (const auto& [id, info] : rows)
    idToSoundInfo.insert_or_assign(id, info);
}

void AudioNodeLibrary::playNewInstanceOfSoundEffect(SoundEffectId effectId, float /*volume*/) {
  // Tested first, so a muted game neither decodes a clip nor creates an object.
  if (sfxVolume == 0)
    return;
  const auto row = idToSoundInfo.find(effectId);
  if (row == idToSoundInfo.end())
    return;
  engine::ClipPtr clip = clipFor(row->second.Item1());
  if (!clip)
    return;

  engine::SceneObject& node = engine::SceneObject::create("SFXAudioNode");
  node.dontDestroyOnLoad();
  auto& source = node.addComponent<engine::AudioSource>();
  auto& player = node.addComponent<AudioPlayer>();
  source.setClip(std::move(clip));
  // Read once per sound: DIAMOND_PICKUP at the starting sfxVolume plays at 0.55 × 0.6 = 0.33, and
  // this code does not adjust it if sfxVolume changes later.
  source.setVolume(sfxVolume * row->second.Item2());
  source.play();
  player.startRoutine(waitForSFX(node.ref(), engine::Ref<engine::AudioSource>(&source)));
}

engine::Routine AudioNodeLibrary::waitForSFX(engine::Ref<engine::SceneObject> node,
                                             engine::Ref<engine::AudioSource> source) {
  // The source can vanish between frames, so alive() has to come before the call through it.
  while (source.alive() && source->isPlaying())
    co_await engine::nextFrame();
  if (node.alive())
    node->destroy();
}

void AudioNodeLibrary::resetForTests() {
  idToSoundInfo.clear();
  decodedClips().clear();
  sfxVolume = 0.55f;
}

}  // namespace game
