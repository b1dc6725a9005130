// Oscillators, filters and whole-buffer effects of the synthesiser.
#include "tools/compose/dsp.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>

namespace compose {

// Makes and shapes sound one sample at a time, then treats and measures whole buffers. Noise,
// oscillators and filters carry state from call to call, so each signal needs its own object and
// its samples in order. The delay replaces its buffer, while the reverb adds to one. Loudness is
// taken from weighted energy in overlapping blocks, with quiet blocks left out. The limiter and
// the true-peak estimate share one peak finder that also looks between the samples.
void Stereo::resize(std::size_t frames) {
  left.resize(frames, 0.0f);
  right.resize(frames, 0.0f);
}

void Stereo::clear() {
  std::fill(left.begin(), left.end(), 0.0f);
  std::fill(right.begin(), right.end(), 0.0f);
}

// The 32-bit FNV-1a hash. It relies on unsigned wrap-around, and the cast gives bytes above 127
// the same value whether char is signed or not.
uint32_t hashText(std::string_view text) {
  uint32_t h = 2166136261u;
  for (char c : text) {
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  return h;
}

float Noise::next() {
  // Shifts and xors turn a zero state into zero again, so the state must start non-zero for the
  // noise to move.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // The top 24 bits fit a float exactly; divided by 2^23 they run from 0 to just under 2, which
  // becomes -1 to just under 1.
  return static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f;
}

namespace {

// Smooths the step of a sawtooth or square over one sample on either side of the jump.
double polyBlep(double t, double dt) {
  // t is the phase from 0 to 1 and dt the phase step per sample. The correction is -1 right after
  // the jump and nears 1 right before it, so a sawtooth going from 1 to -1 meets at 0 from both
  // sides.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

}  // namespace

float Oscillator::next(double hz) {
  // Below half a cycle per sample the two zones of polyBlep cannot overlap, and one subtraction is
  // enough to wrap the phase.
  const double dt = std::min(hz / SAMPLE_RATE, 0.45);
  double value = 0.0;
  switch (wave_) {
    case Wave::SINE:
      value = std::sin(2.0 * PI * phase_);
      break;
    case Wave::SAW:
      value = 2.0 * phase_ - 1.0 - polyBlep(phase_, dt);
      break;
    case Wave::SQUARE: {
      value = phase_ < 0.5 ? 1.0 : -1.0;
      // A square jumps twice a cycle, up at phase 0 and down at 0.5, so the second correction is
      // shifted by half a cycle and has the opposite sign.
      value += polyBlep(phase_, dt) - polyBlep(std::fmod(phase_ + 0.5, 1.0), dt);
      break;
    }
    case Wave::TRIANGLE:
      // Runs from 1 at phase 0 to -1 at 0.5 and back; with no jump it needs no correction.
      value = 4.0 * std::abs(phase_ - 0.5) - 1.0;
      break;
  }
  phase_ += dt;
  if (phase_ >= 1.0)
    phase_ -= 1.0;
  return static_cast<float>(value);
}

// Only the coefficients change here, not the stored state, so the cutoff can move while a sound is
// running. The upper limit stays under half the sample rate, where the tangent would grow without
// bound. Resonance 0 to 1 gives a q of 0.707 to 8.707.
void StateVariableFilter::set(double cutoffHz, double resonance) {
  const double hz = std::clamp(cutoffHz, 20.0, 0.45 * SAMPLE_RATE);
  g_ = std::tan(PI * hz / SAMPLE_RATE);
  const double q = 0.707 + std::clamp(resonance, 0.0, 1.0) * 8.0;
  k_ = 1.0 / q;
  a1_ = 1.0 / (1.0 + g_ * (g_ + k_));
  a2_ = g_ * a1_;
  a3_ = g_ * a2_;
}

float StateVariableFilter::process(float input) {
  const double v3 = input - ic2_;
  const double v1 = a1_ * ic1_ + a2_ * v3;
  const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
  // Trapezoidal integration: the stored state moves to twice the new output minus its old value.
  // Both updates come after v1 and v2, which need the old state.
  ic1_ = 2.0 * v1 - ic1_;
  ic2_ = 2.0 * v2 - ic2_;
  switch (mode_) {
    case Mode::LOW_PASS:
      return static_cast<float>(v2);
    case Mode::HIGH_PASS:
      return static_cast<float>(input - k_ * v1 - v2);
    case Mode::BAND_PASS:
      return static_cast<float>(v1);
  }
  return 0.0f;
}

double Biquad::process(double x) {
  const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
  // The older value has to be moved first, or it would be overwritten by the newer one.
  x2 = x1;
  x1 = x;
  y2 = y1;
  y1 = y;
  return y;
}

namespace {

// Low and high pass share their denominator. Everything is divided by a0 because Biquad::process
// assumes it is 1. The low pass then has gain 1 at 0 Hz and the high pass gain 0.
Biquad cookbook(double hz, double q, bool highPass) {
  const double w = 2.0 * PI * hz / SAMPLE_RATE;
  const double alpha = std::sin(w) / (2.0 * q);
  const double c = std::cos(w);
  const double a0 = 1.0 + alpha;
  Biquad f;
  f.b0 = (highPass ? (1.0 + c) : (1.0 - c)) / 2.0 / a0;
  f.b1 = (highPass ? -(1.0 + c) : (1.0 - c)) / a0;
  f.b2 = f.b0;
  f.a1 = -2.0 * c / a0;
  f.a2 = (1.0 - alpha) / a0;
  return f;
}

}  // namespace

Biquad Biquad::highPass(double hz, double q) {
  return cookbook(hz, q, true);
}
Biquad Biquad::lowPass(double hz, double q) {
  return cookbook(hz, q, false);
}
Biquad Biquad::peaking(double hz, double q, double gainDb) {
  // The divisor is 40 because the factor acts twice, in the numerator and in the denominator: 6 dB
  // gives about 1.41 here and a gain of about 2 at the centre. At 0 dB both sides are equal and
  // the signal passes unchanged.
  const double a = std::pow(10.0, gainDb / 40.0);
  const double w = 2.0 * PI * hz / SAMPLE_RATE;
  const double alpha = std::sin(w) / (2.0 * q);
  const double c = std::cos(w);
  const double a0 = 1.0 + alpha / a;
  Biquad f;
  f.b0 = (1.0 + alpha * a) / a0;
  f.b1 = -2.0 * c / a0;
  f.b2 = (1.0 - alpha * a) / a0;
  f.a1 = f.b1;
  f.a2 = (1.0 - alpha / a) / a0;
  return f;
}

double Envelope::value(double t, double noteLength) const {
  auto held = [this](double time) {
    if (time < attack)
      return time / attack;
    // After `decay` seconds less than 1% of the way down to the sustain level is left. The minimum
    // avoids a division by zero.
    const double fall = std::exp(-5.0 * (time - attack) / std::max(decay, 1e-4));
    return sustain + (1.0 - sustain) * fall;
  };
  if (t < 0.0)
    return 0.0;
  if (t < noteLength)
    return held(t);
  const double since = t - noteLength;
  // Also covers a release of 0, which would otherwise be a divisor below.
  if (since >= release)
    return 0.0;
  // The linear factor brings the fade to exactly 0 at the end of the release, where the
  // exponential alone would stop with a small step. The fade starts from the level reached at
  // noteLength, so a note cut short in its attack does not jump.
  const double fade = std::exp(-5.0 * since / release) * (1.0 - since / release);
  return held(noteLength) * fade;
}

// The buffer ends up holding only the echoes, so a caller that wants the dry sound has to keep it.
// The mono input enters the left line alone and each line feeds the other: echoes come left after
// one delay, right after two, left after three. Feedback must stay below 1 for them to die away.
void pingPongDelay(Stereo& buffer, double delaySeconds, double feedback, double damping) {
  const std::size_t n = std::max<std::size_t>(1, std::lround(delaySeconds * SAMPLE_RATE));
  std::vector<float> lineL(n, 0.0f), lineR(n, 0.0f);
  float lowL = 0.0f, lowR = 0.0f;
  // Damping 0 passes echoes on unfiltered; damping 1 stops the feedback altogether.
  const float keep = static_cast<float>(1.0 - damping);
  const auto fb = static_cast<float>(feedback);
  std::size_t index = 0;
  for (std::size_t i = 0; i < buffer.frames(); ++i) {
    const float in = 0.5f * (buffer.left[i] + buffer.right[i]);
    const float outL = lineL[index];
    const float outR = lineR[index];
    lowL += (outL - lowL) * keep;
    lowR += (outR - lowR) * keep;
    lineL[index] = in + lowR * fb;
    lineR[index] = lowL * fb;
    buffer.left[i] = outL;
    buffer.right[i] = outR;
    index = index + 1 == n ? 0 : index + 1;
  }
}

namespace {

struct Comb {
  std::vector<float> line;
  std::size_t index = 0;
  float store = 0.0f;
  float process(float in, float feedback, float damp) {
    const float out = line[index];
    // A low pass inside the loop, so high tones fade faster than low ones with each round.
    store = out * (1.0f - damp) + store * damp;
    line[index] = in + store * feedback;
    index = index + 1 == line.size() ? 0 : index + 1;
    return out;
  }
};

struct Allpass {
  std::vector<float> line;
  std::size_t index = 0;
  float process(float in) {
    const float delayed = line[index];
    // The old sample is read before this write, which makes the delay exactly the length of the
    // line.
    line[index] = in + delayed * 0.5f;
    index = index + 1 == line.size() ? 0 : index + 1;
    return delayed - in;
  }
};

// Lengths are in samples, so the sound of the room changes with SAMPLE_RATE. They differ so that
// the echoes do not fall together.
constexpr std::array<int, 8> COMB_SIZES = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr std::array<int, 4> ALLPASS_SIZES = {556, 441, 341, 225};
// The right channel's lines are longer by this much, which makes a mono send sound wide.
constexpr int STEREO_SPREAD = 23;

struct ReverbChannel {
  std::array<Comb, 8> combs;
  std::array<Allpass, 4> allpasses;
  explicit ReverbChannel(int spread) {
    for (std::size_t i = 0; i < combs.size(); ++i)
      combs[i].line.assign(COMB_SIZES[i] + spread, 0);
    for (std::size_t i = 0; i < allpasses.size(); ++i) {
      allpasses[i].line.assign(ALLPASS_SIZES[i] + spread, 0);
    }
  }
  float process(float in, float feedback, float damp) {
    float sum = 0.0f;
    // The combs run side by side and build the tail; the allpasses follow one after another and
    // make it denser.
    for (Comb& c : combs)
      sum += c.process(in, feedback, damp);
    for (Allpass& a : allpasses)
      sum = a.process(sum);
    return sum;
  }
};

}  // namespace

void addReverb(const std::vector<float>& send, Stereo& out, double roomSize, double damping,
               double wet) {
  // The lines start silent on every call, so no tail carries over from one buffer to the next.
  ReverbChannel left(0), right(STEREO_SPREAD);
  // A room size of 0 to 1 gives a feedback of 0.7 to 0.98, below 1 so that the tail fades.
  const auto feedback = static_cast<float>(roomSize * 0.28 + 0.7);
  const auto damp = static_cast<float>(damping * 0.4);
  const auto gain = static_cast<float>(wet * 3.0);
  const std::size_t frames = std::min(send.size(), out.frames());
  for (std::size_t i = 0; i < frames; ++i) {
    const float in = send[i] * 0.015f;
    out.left[i] += gain * left.process(in, feedback, damp);
    out.right[i] += gain * right.process(in, feedback, damp);
  }
}

namespace {

// The two stages of the K-weighting, computed for our sample rate from their analog shapes.
std::array<Biquad, 2> kWeighting() {
  Biquad shelf;
  {
    const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
    // The tangent bends the frequency scale so that the digital filter matches the analog one at
    // f0.
    const double k = std::tan(PI * f0 / SAMPLE_RATE);
    const double vh = std::pow(10.0, gainDb / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    shelf.b0 = (vh + vb * k / q + k * k) / a0;
    shelf.b1 = 2.0 * (k * k - vh) / a0;
    shelf.b2 = (vh - vb * k / q + k * k) / a0;
    shelf.a1 = 2.0 * (k * k - 1.0) / a0;
    shelf.a2 = (1.0 - k / q + k * k) / a0;
  }
  Biquad highPass;
  {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(PI * f0 / SAMPLE_RATE);
    const double a0 = 1.0 + k / q + k * k;
    // These weights sum to 0, so a constant offset is removed.
    highPass.b0 = 1.0;
    highPass.b1 = -2.0;
    highPass.b2 = 1.0;
    highPass.a1 = 2.0 * (k * k - 1.0) / a0;
    highPass.a2 = (1.0 - k / q + k * k) / a0;
  }
  return {shelf, highPass};
}

std::vector<double> segmentEnergy(const std::vector<float>& channel, std::size_t segment) {
  auto stages = kWeighting();
  std::vector<double> energy(channel.size() / segment, 0.0);
  // Samples after the last full segment are left out. The filters are new for each channel, since
  // their state belongs to one signal.
  for (std::size_t i = 0; i < energy.size() * segment; ++i) {
    const double y = stages[1].process(stages[0].process(channel[i]));
    energy[i / segment] += y * y;
  }
  return energy;
}

}  // namespace

double integratedLoudness(const Stereo& buffer) {
  // Tenths of a second: four in a row make a 400 ms block, and blocks starting at each segment
  // overlap by three quarters.
  const std::size_t segment = SAMPLE_RATE / 10;
  const std::vector<double> left = segmentEnergy(buffer.left, segment);
  const std::vector<double> right = segmentEnergy(buffer.right, segment);
  std::vector<double> blocks;
  // Adding to j avoids size() - 4, which would wrap for a short buffer. Below 0.4 s there are no
  // blocks and the result is about -200.7.
  for (std::size_t j = 0; j + 4 <= left.size(); ++j) {
    double sum = 0.0;
    for (std::size_t s = j; s < j + 4; ++s)
      sum += left[s] + right[s];
    blocks.push_back(sum / (4.0 * segment));
  }
  auto loudness = [](double power) { return -0.691 + 10.0 * std::log10(std::max(power, 1e-20)); };
  auto gatedMean = [&](double gate) {
    double sum = 0.0;
    int count = 0;
    for (double b : blocks) {
      if (loudness(b) > gate) {
        sum += b;
        ++count;
      }
    }
    return count == 0 ? 0.0 : sum / count;
  };
  // Two passes: silence below -70 is dropped first, then whatever lies more than 10 under the mean
  // of the rest. A first mean of -20 sets the gate at -30, so quiet passages do not pull the
  // result down.
  const double relativeGate = loudness(gatedMean(-70.0)) - 10.0;
  return loudness(gatedMean(std::max(-70.0, relativeGate)));
}

double speakerLoudness(const Stereo& buffer) {
  Stereo filtered = buffer;
  for (std::vector<float>* channel : {&filtered.left, &filtered.right}) {
    // A new filter for each channel, applied to the copy, so the caller's buffer keeps its low
    // tones.
    Biquad f = Biquad::highPass(SPEAKER_HIGH_PASS_HZ, 0.707);
    for (float& x : *channel)
      x = static_cast<float>(f.process(x));
  }
  return integratedLoudness(filtered);
}

double samplePeak(const Stereo& buffer) {
  double peak = 0.0;
  for (std::size_t i = 0; i < buffer.frames(); ++i) {
    peak = std::max({peak, std::abs(static_cast<double>(buffer.left[i])),
                     std::abs(static_cast<double>(buffer.right[i]))});
  }
  return peak;
}

namespace {

constexpr int INTERPOLATION_TAPS = 8;  // on either side of the point

// Windowed-sinc weights for the points a quarter, a half and three quarters past a sample.
const std::array<std::array<double, 2 * INTERPOLATION_TAPS>, 3>& interpolationWeights() {
  static const auto weights = [] {
    std::array<std::array<double, 2 * INTERPOLATION_TAPS>, 3> w{};
    for (int phase = 0; phase < 3; ++phase) {
      const double frac = (phase + 1) / 4.0;
      for (int t = 0; t < 2 * INTERPOLATION_TAPS; ++t) {
        // Distance from the wanted point to the tap; tap 7 is the sample itself. Halfway between
        // samples, taps 7 and 8 lie at -0.5 and 0.5. The fraction is never whole, so x is never 0
        // in the division below.
        const double x = t - (INTERPOLATION_TAPS - 1) - frac;
        const double sinc = std::sin(PI * x) / (PI * x);
        const double window = 0.5 + 0.5 * std::cos(PI * x / (INTERPOLATION_TAPS + 1));
        w[phase][t] = sinc * window;
      }
    }
    return w;
  }();
  return weights;
}

// Peak of |signal| over sample i and the three points between it and the next one.
std::vector<float> localPeaks(const std::vector<float>& x) {
  const auto& w = interpolationWeights();
  std::vector<float> peaks(x.size());
  const auto n = static_cast<std::ptrdiff_t>(x.size());
  for (std::ptrdiff_t i = 0; i < n; ++i) {
    double peak = std::abs(x[i]);
    // The first 7 and last 8 samples lack neighbours for the weights, so there the sample alone
    // counts.
    if (i >= INTERPOLATION_TAPS - 1 && i + INTERPOLATION_TAPS < n) {
      const float* base = &x[i - (INTERPOLATION_TAPS - 1)];
      for (const auto& phase : w) {
        double sum = 0.0;
        for (int t = 0; t < 2 * INTERPOLATION_TAPS; ++t)
          sum += phase[t] * base[t];
        peak = std::max(peak, std::abs(sum));
      }
    }
    peaks[i] = static_cast<float>(peak);
  }
  return peaks;
}

}  // namespace

double truePeakEstimate(const Stereo& buffer) {
  double peak = 0.0;
  for (const auto* channel : {&buffer.left, &buffer.right}) {
    for (float p : localPeaks(*channel))
      peak = std::max(peak, static_cast<double>(p));
  }
  return peak;
}

void limit(Stereo& buffer, double ceiling, double releaseSeconds) {
  const std::size_t frames = buffer.frames();
  const std::size_t lookahead = SAMPLE_RATE / 200;
  std::vector<float> required = localPeaks(buffer.left);
  const std::vector<float> rightPeaks = localPeaks(buffer.right);
  for (std::size_t i = 0; i < frames; ++i) {
    const double peak = std::max(required[i], rightPeaks[i]);
    // One gain serves both channels, which keeps the stereo balance. A peak of 1.2 under a ceiling
    // of 0.9 needs 0.75.
    required[i] = static_cast<float>(peak > ceiling ? ceiling / peak : 1.0);
  }
  // Minimum over the coming `lookahead` samples, so the gain is down before a peak arrives.
  std::vector<float> ahead(frames);
  std::deque<std::size_t> window;
  for (std::size_t j = frames; j-- > 0;) {
    // The queue holds indexes whose gains grow from front to back, so the front is the minimum. An
    // entry no lower than the new one can go, because the new one is nearer and stays in the
    // window longer.
    while (!window.empty() && required[window.back()] >= required[j])
      window.pop_back();
    window.push_back(j);
    while (window.front() > j + lookahead)
      window.pop_front();
    ahead[j] = required[window.front()];
  }
  const double recover = 1.0 - std::exp(-1.0 / (releaseSeconds * SAMPLE_RATE));
  // Has to come before ahead[0] is read.
  if (frames == 0)
    return;
  // Before the first sample the gain is taken as already down to what the start needs.
  const double before = ahead[0];
  // The sum of gain - 1 over the last `lookahead` samples, filled as if the starting gain had held
  // before the buffer began.
  double gain = before, running = lookahead * (before - 1.0);
  std::vector<float> held(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    // Falls at once to what is needed, but climbs back only by a fraction of the remaining way per
    // sample.
    gain = std::min<double>(ahead[i], gain + (1.0 - gain) * recover);
    held[i] = static_cast<float>(gain);
    // A moving average over the look-ahead turns the steps into ramps and stays at or below
    // the gain each peak needs.
    running += gain - (i >= lookahead ? held[i - lookahead] : before);
    const double smooth = running / lookahead + 1.0;
    buffer.left[i] *= static_cast<float>(smooth);
    buffer.right[i] *= static_cast<float>(smooth);
  }
}

}  // namespace compose
