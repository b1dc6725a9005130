// Fuzz target for the whole audio path: any bytes go through AudioClip::decode and through
// ClipDecoder in small slices; both must agree, a clip must have a rate and channels in range
// and only finite samples within full scale, and the mixer must turn it into finite, clamped
// output at another rate. Violations abort.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/clip_decoder.h"
#include "engine/audio/mixer.h"
#include "engine/core/log.h"

namespace {

void check(bool condition) {
  if (!condition)
    std::abort();
}

bool playable(float s) {
  return std::isfinite(s) && std::fabs(s) <= 1.0f;
}

void mixBriefly(const engine::ClipPtr& clip) {
  engine::Mixer mixer(44100);
  const int voice = mixer.addVoice();
  mixer.setClip(voice, clip);
  mixer.setLoop(voice, true);
  mixer.play(voice);
  std::vector<float> out(2 * 512);
  mixer.render(out.data(), 512);
  for (float s : out)
    check(playable(s));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  engine::LogCapture quiet;  // every refusal logs a line
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const engine::ClipPtr whole = engine::AudioClip::decode(bytes, "fuzz");
  engine::ClipDecoder sliced(bytes, "fuzz");
  while (!sliced.step(1024)) {
  }
  check((whole == nullptr) == (sliced.result() == nullptr));
  if (!whole)
    return 0;
  check(whole->sampleRate() >= 8000 && whole->sampleRate() <= 192000);
  check(whole->channels() == 1 || whole->channels() == 2);
  check(whole->samples() == sliced.result()->samples());
  for (float s : whole->samples())
    check(playable(s));
  mixBriefly(whole);
  return 0;
}
