// Drum and synthesiser voices. Each note is rendered on its own from its start sample, so a
// song's cost grows with its notes, not with the number of instruments.
#include "tools/compose/voices.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>

namespace compose {

namespace {

// Renders notes by adding them into a shared stereo buffer, so instruments mix by summing and the
// buffer is not cleared here. The instrument's type selects a voice; the drum and noise voices
// build a per-frame lambda and hand it to renderMono for timing, fading and panning, while pitched
// runs its own loop because it filters two channels. The lambdas carry phase, filter and noise
// state from call to call, so frames must be taken once each and in order. One noise generator
// runs through all notes of an instrument, so a note's samples depend on the draws before it.
struct Pan {
  float left = 1.0f, right = 1.0f;
  // Lowers only the side panned away from: 0 gives 1 and 1, 0.5 gives 0.5 left and 1 right. Values
  // within -1..1 keep both gains from going negative.
  explicit Pan(double pan)
      : left(static_cast<float>(std::min(1.0, 1.0 - pan))),
        right(static_cast<float>(std::min(1.0, 1.0 + pan))) {}
};

// Fades the last tenth of a sound to silence, so a cut-off tail never clicks.
double tailFade(double t, double total) {
  // With a total of 1 s the fade begins at 0.9 s, and at 0.95 s the factor is 0.5.
  const double from = 0.9 * total;
  return t < from ? 1.0 : std::max(0.0, (total - t) / (total - from));
}

// Calls `sample(i, t)` for every frame of a sound of `seconds` from the note's start and
// adds the mono result, panned and scaled.
void renderMono(const NoteEvent& e, double seconds, float gain, Pan pan, Stereo& out,
                const std::function<float(double)>& sample) {
  const long start = std::lround(e.time * SAMPLE_RATE);
  const long count = std::lround(seconds * SAMPLE_RATE);
  const long frames = static_cast<long>(out.frames());
  for (long i = 0; i < count && start + i < frames; ++i) {
    // A note may start before the buffer. Its early frames are skipped without calling `sample`,
    // but t still counts from the note's start.
    if (start + i < 0)
      continue;
    const double t = static_cast<double>(i) / SAMPLE_RATE;
    const float x = sample(t) * gain * static_cast<float>(tailFade(t, seconds));
    out.left[start + i] += x * pan.left;
    out.right[start + i] += x * pan.right;
  }
}

// Dividing by tanh(drive) maps an input of 1 to exactly 1, so drive must not be 0. Quiet input is
// raised: at drive 1.8 the gain near zero is about 1.9.
float softClip(double x, double drive) {
  return static_cast<float>(std::tanh(drive * x) / std::tanh(drive));
}

void kick(const Instrument& in, const NoteEvent& e, Noise& noise, Stereo& out, double tune,
          double sweep, double sweepTime) {
  // The beater: a few milliseconds of noise around 3.5 kHz, the part of a kick that a phone's
  // speaker plays, so the forward flick's cue is heard there too.
  StateVariableFilter beater(StateVariableFilter::Mode::BAND_PASS);
  beater.set(3500.0, 0.35);
  double phase = 0.0;
  const double decay = in.decay;
  auto sample = [&](double t) {
    // The phase is summed frame by frame because the frequency changes; sin(2 pi f t) with a
    // moving f would give the wrong pitch. With tune 50 and sweep 3 it starts at 200 Hz and has
    // fallen to about 105 Hz after one sweepTime.
    phase += tune * (1.0 + sweep * std::exp(-t / sweepTime)) / SAMPLE_RATE;
    const double attack = std::min(1.0, t / 0.0008);
    const double body = std::sin(2.0 * PI * phase) * attack * std::exp(-4.0 * t / decay);
    // One draw feeds both the click and the knock, so each frame advances the shared generator
    // once.
    const float n = noise.next();
    const double click = n * std::exp(-t / 0.0012) * 0.3 * in.tone;
    const double knock = beater.process(n) * std::exp(-t / 0.007) * 1.6 * in.click;
    // The knock is added after the clipper, so a loud body cannot squash it.
    return softClip(body + click, 1.8) + static_cast<float>(knock);
  };
  // The body has fallen to exp(-4), about 2 %, at `decay`; the extra 30 % lets it sink to about
  // 0.6 % under the tail fade.
  renderMono(e, decay * 1.3, static_cast<float>(in.gain * e.velocity), Pan(in.pan), out, sample);
}

void snare(const Instrument& in, const NoteEvent& e, Noise& noise, Stereo& out) {
  StateVariableFilter high(StateVariableFilter::Mode::HIGH_PASS);
  StateVariableFilter low(StateVariableFilter::Mode::LOW_PASS);
  high.set(900 + 2500 * in.tone, 0.2);
  low.set(9000, 0.0);
  double phase = 0.0;
  auto sample = [&](double t) {
    // The pitch starts at 1.5 times the tuning and settles within a few hundredths of a second.
    phase += in.tune * (1.0 + 0.5 * std::exp(-t / 0.008)) / SAMPLE_RATE;
    const double body = std::sin(2.0 * PI * phase) * std::exp(-t / 0.045) * 0.6;
    const double rattle = low.process(high.process(noise.next())) * std::exp(-4.0 * t / in.decay);
    return static_cast<float>(body + rattle * 0.9);
  };
  renderMono(e, in.decay * 1.4, static_cast<float>(in.gain * e.velocity), Pan(in.pan), out, sample);
}

void clap(const Instrument& in, const NoteEvent& e, Noise& noise, Stereo& out) {
  StateVariableFilter band(StateVariableFilter::Mode::BAND_PASS);
  band.set(in.tune, 0.25);
  auto sample = [&](double t) {
    // Three short bursts at 0, 11 and 23 ms, then a longer tail from 30 ms. Taking the maximum
    // instead of the sum keeps overlaps from growing louder: at 12 ms the first burst is down to
    // 0.07 and the second at 0.80, so env is 0.80.
    double env = 0.0;
    for (double at : {0.0, 0.011, 0.023}) {
      if (t >= at)
        env = std::max(env, std::exp(-(t - at) / 0.0045));
    }
    if (t >= 0.03)
      env = std::max(env, 0.7 * std::exp(-4.0 * (t - 0.03) / in.decay));
    return static_cast<float>(band.process(noise.next()) * env * 2.2);
  };
  // The 0.03 s makes up for the tail starting that late.
  renderMono(e, in.decay * 1.3 + 0.03, static_cast<float>(in.gain * e.velocity), Pan(in.pan), out,
             sample);
}

void hat(const Instrument& in, const NoteEvent& e, Noise& noise, Stereo& out) {
  StateVariableFilter high(StateVariableFilter::Mode::HIGH_PASS);
  StateVariableFilter band(StateVariableFilter::Mode::BAND_PASS);
  high.set(in.tune, 0.15);
  band.set(in.tune * 1.4, 0.5);
  // Variant 1 rings six times as long; the other variants use the plain decay.
  const double decay = e.variant == 1 ? in.decay * 6.0 : in.decay;
  auto sample = [&](double t) {
    const float n = noise.next();
    // At tone 0 only the high-passed noise sounds; at tone 1 it is halved and the band-passed
    // noise is at full level.
    const double sizzle = high.process(n) * (1.0 - 0.5 * in.tone) + band.process(n) * in.tone;
    return static_cast<float>(sizzle * std::exp(-4.0 * t / decay));
  };
  renderMono(e, decay * 1.3, static_cast<float>(in.gain * e.velocity), Pan(in.pan), out, sample);
}

void crash(const Instrument& in, const NoteEvent& e, Noise& noise, Stereo& out) {
  // Two noise sources, one per side, make the cymbal wide.
  for (double side : {-1.0, 1.0}) {
    StateVariableFilter high(StateVariableFilter::Mode::HIGH_PASS);
    StateVariableFilter band(StateVariableFilter::Mode::BAND_PASS);
    high.set(in.tune, 0.1);
    band.set(in.tune * 1.6, 0.3);
    auto sample = [&](double t) {
      const float n = noise.next();
      const double attack = std::min(1.0, t / 0.002);
      return static_cast<float>((high.process(n) + 0.5 * band.process(n)) * attack *
                                std::exp(-4.0 * t / in.decay));
    };
    // The second pass goes on drawing from the same generator, so the sides get different noise.
    // The clamp keeps the pan in range: a pan of 0.5 gives sides at -0.3 and 1.0.
    renderMono(e, in.decay * 1.2, static_cast<float>(in.gain * e.velocity * 0.7),
               Pan(std::clamp(in.pan + 0.8 * side, -1.0, 1.0)), out, sample);
  }
}

void riser(const Instrument& in, const NoteEvent& e, Noise& noise, Stereo& out) {
  const double length = e.length;
  for (double side : {-1.0, 1.0}) {
    StateVariableFilter band(StateVariableFilter::Mode::BAND_PASS);
    long i = 0;
    auto sample = [&](double t) {
      const double p = std::min(1.0, t / length);
      // `i` counts calls, not buffer frames, so the first call sets the filter even when the note
      // starts before the buffer. The centre climbs exponentially from 300 Hz to 9 kHz, passing
      // about 1643 Hz halfway.
      if (i++ % 16 == 0)
        band.set(300.0 * std::pow(30.0, p), 0.45);
      const double rise = p * p;
      const double end = t > length ? std::max(0.0, 1.0 - (t - length) / 0.05) : 1.0;
      return static_cast<float>(band.process(noise.next()) * rise * end * 2.0);
    };
    renderMono(e, length + 0.05, static_cast<float>(in.gain * e.velocity),
               Pan(std::clamp(in.pan + 0.6 * side, -1.0, 1.0)), out, sample);
  }
}

// Overtones of `hz` between 250 Hz and 2 kHz falling as 1/k, summed by the Chebyshev recurrence
// (sin k x from the two before), so a bass a small speaker cannot play is still heard as its
// pitch. `phase` is the fundamental's, in turns.
class Overtones {
 public:
  // Starts at k = 2, so the fundamental is left out. At 100 Hz it keeps harmonics 3 to 20; above
  // 1000 Hz none fit and the result is silence.
  explicit Overtones(double hz) {
    for (int k = 2; k * hz <= 2000.0 && k < 40; ++k) {
      if (k * hz >= 250.0)
        weights_.push_back({k, 1.0 / k});
    }
    double norm = 0.0;
    for (const auto& w : weights_)
      norm += w.second * w.second;
    // Scales by the weights' root sum of squares, so the RMS is about 0.35 however many harmonics
    // were kept.
    scale_ = norm > 0 ? 0.5 / std::sqrt(norm) : 0.0;
  }
  double next(double phase) const {
    if (weights_.empty())
      return 0.0;
    const double x = 2.0 * PI * phase, c2 = 2.0 * std::cos(x);
    double before = 0.0, current = std::sin(x), sum = 0.0;
    int k = 1;
    // Steps through sin((k+1)x) = 2 cos(x) sin(kx) - sin((k-1)x), beginning at sin(0) and sin(x).
    // It only moves forward, so weights_ must stay in ascending harmonic order, as the constructor
    // fills it.
    for (const auto& [harmonic, weight] : weights_) {
      while (k < harmonic) {
        const double next = c2 * current - before;
        before = current;
        current = next;
        ++k;
      }
      sum += weight * current;
    }
    return sum * scale_;
  }

 private:
  std::vector<std::pair<int, double>> weights_;
  double scale_ = 0.0;
};

void pitched(const Instrument& in, const NoteEvent& e, Noise& noise, Stereo& out) {
  const double hz = pitchToHz(e.pitch);
  const int voices = in.voices;
  std::vector<Oscillator> oscillators;
  std::vector<double> ratios;
  std::vector<Pan> pans;
  for (int v = 0; v < voices; ++v) {
    // Spreads the voices evenly over -1..1, and a single voice sits in the middle. With three
    // voices and detune 20 they lie at -10, 0 and +10 cents.
    const double position = voices == 1 ? 0.0 : 2.0 * v / (voices - 1) - 1.0;
    oscillators.emplace_back(in.wave, noise.uniform());
    ratios.push_back(std::pow(2.0, 0.5 * in.detune * position / 1200.0));
    const double p = in.spread * position;
    pans.emplace_back(0.0);
    // Replaces Pan's linear gains with equal-power ones: the squares add to 2 wherever the voice
    // sits. The roots need spread times position to stay within -1..1.
    pans.back().left = static_cast<float>(std::sqrt(1.0 - p));
    pans.back().right = static_cast<float>(std::sqrt(1.0 + p));
  }
  Oscillator subOsc(Oscillator::Wave::SINE, 0.0);
  StateVariableFilter filterL(StateVariableFilter::Mode::LOW_PASS);
  StateVariableFilter filterR(StateVariableFilter::Mode::LOW_PASS);
  double carrier = 0.0, modulator = 0.0, overtonePhase = 0.0;
  // With harmonics off, the huge frequency leaves the overtone list empty.
  const Overtones overtones(in.harmonics > 0 ? hz : 1e9);
  const Pan pan(in.pan);
  const long start = std::lround(e.time * SAMPLE_RATE);
  const long count = std::lround(in.amp.tail(e.length) * SAMPLE_RATE);
  const long frames = static_cast<long>(out.frames());
  // Voices with random start phases add in power, so the sum grows with the root of their number;
  // four voices are divided by 2.
  const double level = in.gain * e.velocity / std::sqrt(static_cast<double>(voices));
  for (long i = 0; i < count && start + i < frames; ++i) {
    const double t = static_cast<double>(i) / SAMPLE_RATE;
    const double filterEnv = in.filter.value(t, e.length);
    // The cutoff follows its envelope in steps of 16 frames, and frame 0 sets it before the
    // filters are first used.
    if (i % 16 == 0) {
      const double cut = in.cutoff + in.envAmount * filterEnv;
      filterL.set(cut, in.resonance);
      filterR.set(cut, in.resonance);
    }
    // Vibrato depth is in semitones, at 5.5 Hz, and grows to full over the first 0.4 s.
    const double vib = in.vibrato * std::sin(2.0 * PI * 5.5 * t) * std::min(1.0, t / 0.4);
    const double f = hz * std::pow(2.0, vib / 12.0);
    float sumL = 0.0f, sumR = 0.0f;
    if (in.fm) {
      carrier += f / SAMPLE_RATE;
      modulator += f * in.fmRatio / SAMPLE_RATE;
      // The envelope also drives FM brightness: 15 % of fmIndex at envelope 0, all of it at 1.
      const double index = in.fmIndex * (0.15 + 0.85 * filterEnv);
      const auto s =
          static_cast<float>(std::sin(2.0 * PI * carrier + index * std::sin(2.0 * PI * modulator)));
      sumL = sumR = s;
    } else {
      for (int v = 0; v < voices; ++v) {
        const float s = oscillators[v].next(f * ratios[v]);
        sumL += s * pans[v].left;
        sumR += s * pans[v].right;
      }
    }
    if (in.sub > 0.0) {
      // One octave below the note, equal on both sides, and added before the low-pass so the
      // cutoff shapes it too.
      const float s = subOsc.next(f * 0.5) * static_cast<float>(in.sub);
      sumL += s;
      sumR += s;
    }
    float upper = 0.0f;
    if (in.harmonics > 0.0) {
      overtonePhase += f / SAMPLE_RATE;
      // Only the fraction of a turn matters, so wrapping keeps the sine's argument small on long
      // notes.
      overtonePhase -= std::floor(overtonePhase);
      upper = static_cast<float>(in.harmonics * (0.6 + 0.4 * filterEnv) *
                                 overtones.next(overtonePhase));
    }
    // Tested after the oscillators have advanced, so a note that begins before the buffer enters
    // it with the phases it would have had.
    if (start + i < 0)
      continue;
    const auto a = static_cast<float>(in.amp.value(t, e.length) * level);
    // The overtones join after the low-pass, so a low cutoff does not remove them.
    out.left[start + i] += (filterL.process(sumL) + upper) * a * pan.left;
    out.right[start + i] += (filterR.process(sumR) + upper) * a * pan.right;
  }
}

}  // namespace

void renderInstrument(const Instrument& inst, const std::vector<NoteEvent>& notes, Stereo& out,
                      uint32_t seed) {
  // Mixing in the name gives instruments with the same seed different noise; renaming one
  // therefore changes its samples.
  Noise noise(seed * 2654435761u + hashText(inst.name));
  static constexpr double TOM_RATIOS[] = {1.5, 1.2, 0.95};
  for (const NoteEvent& e : notes) {
    switch (inst.type) {
      case InstrumentType::KICK:
        kick(inst, e, noise, out, inst.tune, 3.0, 0.025);
        break;
      case InstrumentType::TOM:
        // The variant indexes three ratios, so it must be 0, 1 or 2: a tune of 100 gives 150, 120
        // or 95 Hz. The shallower, slower sweep is what sets a tom apart from a kick.
        kick(inst, e, noise, out, inst.tune * TOM_RATIOS[e.variant], 0.7, 0.04);
        break;
      case InstrumentType::SNARE:
        snare(inst, e, noise, out);
        break;
      case InstrumentType::CLAP:
        clap(inst, e, noise, out);
        break;
      case InstrumentType::HAT:
        hat(inst, e, noise, out);
        break;
      case InstrumentType::CRASH:
        crash(inst, e, noise, out);
        break;
      case InstrumentType::RISER:
        riser(inst, e, noise, out);
        break;
      default:
        pitched(inst, e, noise, out);
    }
  }
}

}  // namespace compose
