#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Enough blocks to cover any lead an output keeps queued.
constexpr std::size_t MAX_SEGMENTS = 64;

// A looping position carried back into the clip; a clip shorter than one output step wraps
// more than once, and a hair short of the end is the start.
double wrapped(double position, std::int64_t count, double end) {
  const double inside = std::fmod(position, static_cast<double>(count));
  return inside >= end ? 0.0 : inside;
}

}  // namespace

int Mixer::sampleRate() const {
  std::lock_guard lock(mutex_);
  return sampleRate_;
}

void Mixer::setSampleRate(int sampleRate) {
  std::lock_guard lock(mutex_);
  sampleRate_ = sampleRate;
}

int Mixer::addVoice() {
  std::lock_guard lock(mutex_);
  Voice voice;
  voice.id = nextId_;
  voices_.push_back(std::move(voice));
  return nextId_++;
}

void Mixer::removeVoice(int id) {
  std::lock_guard lock(mutex_);
  std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
}

Mixer::Voice* Mixer::find(int id) {
  for (Voice& v : voices_) {
    if (v.id == id)
      return &v;
  }
  return nullptr;
}

const Mixer::Voice* Mixer::find(int id) const {
  return const_cast<Mixer*>(this)->find(id);
}

void Mixer::setClip(int id, ClipPtr clip) {
  std::lock_guard lock(mutex_);
  if (Voice* v = find(id)) {
    v->clip = std::move(clip);
    v->position = 0;
    v->playing = false;
    v->segments.clear();
  }
}

void Mixer::play(int id) {
  std::lock_guard lock(mutex_);
  Voice* v = find(id);
  if (!v || !v->clip)
    return;
  if (v->position >= static_cast<double>(v->clip->frameCount())) {
    v->position = 0;
    v->segments.clear();
  }
  v->playing = true;
}

void Mixer::stop(int id) {
  std::lock_guard lock(mutex_);
  if (Voice* v = find(id)) {
    v->playing = false;
    v->position = 0;
    v->segments.clear();
  }
}

void Mixer::pause(int id) {
  std::lock_guard lock(mutex_);
  if (Voice* v = find(id))
    v->playing = false;
}

void Mixer::setVolume(int id, float volume) {
  std::lock_guard lock(mutex_);
  if (Voice* v = find(id))
    v->volume = std::clamp(volume, 0.0f, 1.0f);
}

void Mixer::setLoop(int id, bool loop) {
  std::lock_guard lock(mutex_);
  if (Voice* v = find(id))
    v->loop = loop;
}

void Mixer::setTime(int id, double seconds) {
  std::lock_guard lock(mutex_);
  Voice* v = find(id);
  if (!v || !v->clip)
    return;
  const double frame = std::round(seconds * v->clip->sampleRate());
  v->position = std::clamp(frame, 0.0, static_cast<double>(v->clip->frameCount()));
  v->segments.clear();
}

bool Mixer::isPlaying(int id) const {
  std::lock_guard lock(mutex_);
  const Voice* v = find(id);
  return v && v->playing;
}

double Mixer::time(int id) const {
  std::lock_guard lock(mutex_);
  const Voice* v = find(id);
  if (!v || !v->clip)
    return 0.0;
  return heardPosition(*v) / v->clip->sampleRate();
}

// The segment that holds the heard frame gives the position there; before the first one the
// voice has not been heard since its last jump, after the last one it has not moved since.
double Mixer::heardPosition(const Voice& v) const {
  if (outputDelay_ <= 0 || v.segments.empty())
    return v.position;
  const std::int64_t heard = framesRendered_ - outputDelay_;
  const Segment* at = nullptr;
  for (const Segment& s : v.segments) {
    if (s.firstFrame <= heard)
      at = &s;
  }
  if (!at)
    return v.segments.front().position;
  const double step = static_cast<double>(v.clip->sampleRate()) / sampleRate_;
  const auto into = std::min<std::int64_t>(heard - at->firstFrame, at->frames);
  const double position = at->position + static_cast<double>(into) * step;
  const auto count = static_cast<double>(v.clip->frameCount());
  return v.loop ? std::fmod(position, count) : std::min(position, count);
}

void Mixer::setOutputDelay(std::int64_t frames) {
  std::lock_guard lock(mutex_);
  outputDelay_ = std::max<std::int64_t>(frames, 0);
}

std::int64_t Mixer::outputDelay() const {
  std::lock_guard lock(mutex_);
  return outputDelay_;
}

std::int64_t Mixer::framesRendered() const {
  std::lock_guard lock(mutex_);
  return framesRendered_;
}

void Mixer::render(float* out, int frames) {
  std::lock_guard lock(mutex_);
  std::fill(out, out + 2 * frames, 0.0f);
  for (Voice& v : voices_) {
    if (!v.playing || !v.clip || v.clip->frameCount() == 0)
      continue;
    if (v.segments.size() == MAX_SEGMENTS)
      v.segments.erase(v.segments.begin());
    v.segments.push_back({framesRendered_, v.position, frames});
    mixVoice(v, out, frames);
  }
  // The last guard before the speaker: however many voices sum, nothing leaves louder than
  // full scale.
  for (int i = 0; i < 2 * frames; ++i)
    out[i] = std::isfinite(out[i]) ? std::clamp(out[i], -1.0f, 1.0f) : 0.0f;
  framesRendered_ += frames;
}

// Linear interpolation between clip frames; at equal rates the step is exactly 1, so positions
// stay whole and a clip ends on its last frame.
void Mixer::mixVoice(Voice& v, float* out, int frames) {
  const AudioClip& clip = *v.clip;
  const double step = static_cast<double>(clip.sampleRate()) / sampleRate_;
  const auto count = clip.frameCount();
  const float* s = clip.samples().data();
  const int ch = clip.channels();
  // A resampled step sums with rounding error; a hair short of the end is the end.
  const double end = static_cast<double>(count) - 1e-6;
  for (int i = 0; i < frames; ++i) {
    if (v.position >= end) {
      if (!v.loop) {
        v.position = static_cast<double>(count);
        v.playing = false;
        return;
      }
      v.position = wrapped(v.position, count, end);
    }
    const auto i0 = static_cast<std::int64_t>(v.position);
    const float frac = static_cast<float>(v.position - static_cast<double>(i0));
    const std::int64_t i1 = i0 + 1 < count ? i0 + 1 : (v.loop ? 0 : i0);
    const float l = s[i0 * ch] + (s[i1 * ch] - s[i0 * ch]) * frac;
    const float r = ch == 1 ? l : s[i0 * ch + 1] + (s[i1 * ch + 1] - s[i0 * ch + 1]) * frac;
    out[2 * i] += l * v.volume;
    out[2 * i + 1] += r * v.volume;
    v.position += step;
  }
  if (v.position >= end && v.loop) {
    v.position = wrapped(v.position, count, end);
  } else if (v.position >= end) {
    v.position = static_cast<double>(count);
    v.playing = false;
  }
}

}  // namespace engine
