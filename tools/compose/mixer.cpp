// Mixing and mastering of a score.
#include "tools/compose/mixer.h"

#include <cmath>

#include "tools/compose/voices.h"

namespace compose {

namespace {

// How deep the kick presses the ducked instruments down at each sample: 1 just after a kick,
// recovering to 0 over most of a beat, which gives the pumping of dance music.
std::vector<float> pumpCurve(const Score& score, const Arrangement& arrangement,
                             std::size_t frames) {
  // The curve starts at 0, so a score without kick notes ducks nothing.
  std::vector<float> pump(frames, 0.0f);
  // Times are in seconds. At 120 beats per minute a beat lasts 0.5 s, so the recovery takes 0.3 s
  // after the 3 ms attack.
  const double attack = 0.003, recover = 0.6 * score.beatSeconds();
  for (const Instrument& inst : score.instruments) {
    // The arrangement may hold no notes for a kick; without this check the at() below would throw.
    if (inst.type != InstrumentType::KICK || !arrangement.notes.count(inst.name))
      continue;
    for (const NoteEvent& e : arrangement.notes.at(inst.name)) {
      const long start = std::lround(e.time * SAMPLE_RATE);
      const long count = std::lround((attack + recover) * SAMPLE_RATE);
      for (long i = 0; i < count && start + i < static_cast<long>(frames); ++i) {
        const double x = static_cast<double>(i) / SAMPLE_RATE;
        // The depth climbs linearly to 1 during the attack, which avoids a step in the gain, then
        // falls as a square: halfway through the recovery it is 0.5 squared, or 0.25.
        const double depth = x < attack ? x / attack : std::pow(1.0 - (x - attack) / recover, 2.0);
        // Where two kicks overlap, the deeper one counts. Adding them could push the depth past
        // what a single kick causes.
        pump[start + i] = std::max(pump[start + i], static_cast<float>(depth * e.velocity));
      }
    }
  }
  return pump;
}

void highPass(std::vector<float>& channel, double hz) {
  // The filter carries its past samples from one call of process to the next, so a fresh one is
  // built per call and the left channel's history never reaches the right.
  Biquad f = Biquad::highPass(hz, 0.707);
  for (float& x : channel)
    x = static_cast<float>(f.process(x));
}

void lowPass(std::vector<float>& channel, double hz) {
  Biquad f = Biquad::lowPass(hz, 0.707);
  for (float& x : channel)
    x = static_cast<float>(f.process(x));
}

// The filter comes by value: running it here changes this copy only.
void equalise(std::vector<float>& channel, Biquad f) {
  for (float& x : channel)
    x = static_cast<float>(f.process(x));
}

}  // namespace

Stereo mixArrangement(const Score& score, const Arrangement& arrangement, std::size_t frames) {
  // The voice buffer is scratch space that each instrument reuses, while the mix and the two sends
  // accumulate.
  Stereo mix(frames), delayBus(frames), voice(frames);
  std::vector<float> reverbSend(frames, 0.0f);
  // The curve must be complete before the first instrument is mixed, because a kick may come later
  // in the list than the instruments it ducks.
  const std::vector<float> pump = pumpCurve(score, arrangement, frames);
  for (const Instrument& inst : score.instruments) {
    const auto notes = arrangement.notes.find(inst.name);
    if (notes == arrangement.notes.end())
      continue;
    voice.clear();
    renderInstrument(inst, notes->second, voice, score.seed);
    // Filtering before the sends are taken keeps the removed lows out of the delay and the reverb
    // too.
    if (inst.highPass > 0) {
      highPass(voice.left, inst.highPass);
      highPass(voice.right, inst.highPass);
    }
    const auto toDelay = static_cast<float>(inst.delay);
    // The factor 0.5 turns the l + r below into the mean of both channels, as the reverb send is
    // mono.
    const auto toReverb = static_cast<float>(0.5 * inst.reverb);
    for (std::size_t i = 0; i < frames; ++i) {
      // With a duck of 0.8 and a pump of 0.5 the gain is 1 - 0.4 = 0.6. The sends use the ducked
      // samples, so they pump along with the dry sound.
      const float duck = 1.0f - static_cast<float>(inst.duck) * pump[i];
      const float l = voice.left[i] * duck, r = voice.right[i] * duck;
      mix.left[i] += l;
      mix.right[i] += r;
      delayBus.left[i] += l * toDelay;
      delayBus.right[i] += r * toDelay;
      reverbSend[i] += (l + r) * toReverb;
    }
  }
  // The delay works in place on the finished bus. Three steps at 120 beats per minute are 3 *
  // 0.125 = 0.375 s.
  pingPongDelay(delayBus, score.mix.delaySteps * score.stepSeconds(), score.mix.delayFeedback,
                0.35);
  for (std::size_t i = 0; i < frames; ++i) {
    mix.left[i] += delayBus.left[i];
    mix.right[i] += delayBus.right[i];
    // A little of the echoes goes into the reverb as well, so this has to run after the delay and
    // before the reverb's filters.
    reverbSend[i] += 0.15f * (delayBus.left[i] + delayBus.right[i]);
  }
  // A reverb without lows or harsh highs keeps the mix clear.
  highPass(reverbSend, 280.0);
  lowPass(reverbSend, 7000.0);
  addReverb(reverbSend, mix, score.mix.reverbRoom, score.mix.reverbDamping, 1.0);
  // This comes after the reverb so that the echoes and the reverb get the same tone shaping as the
  // dry sound.
  for (std::vector<float>* channel : {&mix.left, &mix.right}) {
    highPass(*channel, 25.0);
    equalise(*channel, Biquad::peaking(60.0, 0.8, score.mix.lows));
    equalise(*channel, Biquad::peaking(3000.0, 0.7, score.mix.presence));
  }
  return mix;
}

MixReport master(Stereo& mix, const MasterTarget& target) {
  // Each pass starts again from this untouched copy; otherwise the gains and the limiting of
  // earlier passes would pile up.
  const Stereo dry = mix;
  // Converts decibels to a linear amplitude: -2.6 dB becomes about 0.74.
  const double ceiling = std::pow(10.0, target.peakCeiling / 20.0);
  // The first guess ignores the limiter: a mix at -20 LUFS with a target of -14 gets +6 dB, a
  // factor of about 2.
  double gainDb = target.loudness - integratedLoudness(dry);
  MixReport report;
  for (int pass = 0; pass < 4; ++pass) {
    const auto gain = static_cast<float>(std::pow(10.0, gainDb / 20.0));
    for (std::size_t i = 0; i < mix.frames(); ++i) {
      mix.left[i] = dry.left[i] * gain;
      mix.right[i] = dry.right[i] * gain;
    }
    limit(mix, ceiling, 0.08);
    report.loudness = integratedLoudness(mix);
    // Limiting can take loudness away, so the shortfall is added to the gain for the next pass: a
    // result of -14.5 against -14 raises +6 dB to +6.5 dB. The loop ends within 0.1 of the target
    // or after four passes, and the last result then stands.
    const double miss = target.loudness - report.loudness;
    if (std::abs(miss) < 0.1)
      break;
    gainDb += miss;
  }
  // The floor of 1e-9 makes a silent buffer report -180 dB instead of the logarithm of zero.
  report.truePeak = 20.0 * std::log10(std::max(truePeakEstimate(mix), 1e-9));
  report.speaker = speakerLoudness(mix);
  return report;
}

Stereo renderScore(const Score& score, MixReport* report) {
  const bool loop = score.clip == "loop";
  const Arrangement arrangement = arrange(score, loop ? 2 : 1);
  // Only a song gets extra seconds for its echoes to die away; a clip has to end with its music.
  const double tail = score.clip.empty() ? 3.0 : 0.0;
  const auto frames =
      static_cast<std::size_t>(std::ceil((arrangement.musicEnd + tail) * SAMPLE_RATE));
  Stereo mix = mixArrangement(score, arrangement, frames);
  if (loop) {
    // The second pass already carries the echoes of the first, so its end meets its start.
    const std::size_t half = frames / 2;
    mix.left.erase(mix.left.begin(), mix.left.begin() + static_cast<long>(half));
    mix.right.erase(mix.right.begin(), mix.right.begin() + static_cast<long>(half));
    mix.resize(frames - half);
  } else if (!score.clip.empty()) {
    mix.resize(static_cast<std::size_t>(std::lround(arrangement.musicEnd * SAMPLE_RATE)));
  } else {
    // The index runs backwards from the end: the last frame gets gain 0 and the frame half a
    // second earlier 0.5. The second bound in the loop covers a buffer shorter than the fade.
    const std::size_t fade = SAMPLE_RATE;
    for (std::size_t i = 0; i < fade && i < frames; ++i) {
      const auto g = static_cast<float>(i) / fade;
      mix.left[frames - 1 - i] *= g;
      mix.right[frames - 1 - i] *= g;
    }
  }
  // Mastering follows the cut or fade, so the loudness is measured on exactly the audio that is
  // returned.
  const MixReport measured = master(mix, MasterTarget{});
  if (report)
    *report = measured;
  return mix;
}

}  // namespace compose
