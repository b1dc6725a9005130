/*
 * Compares decoded audio with its master by energy ratios in decibels, once over the band above a
 * cutoff and once over the short stretch before each kick. Kick times come from the arrangement
 * and are handed in by the caller, so the measuring code needs only the two buffers and a list of
 * seconds. Both ratios add a small floor in proportion to the frames measured, which keeps silence
 * from causing a division by zero or a logarithm of zero.
 */
#include "tools/compose/listening.h"

#include <algorithm>
#include <cmath>

namespace compose {

namespace {

// Fourth-order Butterworth high-pass: two second-order sections.
double highBandEnergy(const Stereo& audio) {
  double energy = 0.0;
  for (const std::vector<float>* channel : {&audio.left, &audio.right}) {
    // The two different Q values together give the flat Butterworth response; equal ones would
    // not. The filters are made afresh for each channel because a Biquad carries its past samples,
    // and the left channel's end would leak into the right.
    Biquad first = Biquad::highPass(HIGH_BAND_HZ, 0.5412);
    Biquad second = Biquad::highPass(HIGH_BAND_HZ, 1.3066);
    for (float x : *channel) {
      const double y = second.process(first.process(x));
      energy += y * y;
    }
  }
  return energy;
}

double windowEnergy(const Stereo& audio, std::size_t begin, std::size_t end) {
  double energy = 0.0;
  for (std::size_t i = begin; i < end; ++i) {
    energy += static_cast<double>(audio.left[i]) * audio.left[i];
    energy += static_cast<double>(audio.right[i]) * audio.right[i];
  }
  return energy + SILENCE_ENERGY * static_cast<double>(end - begin);
}

}  // namespace

std::vector<double> kickOnsets(const Score& score, const Arrangement& arrangement) {
  std::vector<double> onsets;
  for (const Instrument& inst : score.instruments) {
    const auto notes = arrangement.notes.find(inst.name);
    if (inst.type != InstrumentType::KICK || notes == arrangement.notes.end())
      continue;
    for (const NoteEvent& e : notes->second)
      onsets.push_back(e.time);
  }
  // Several kick instruments may contribute, so their times are merged in order. Kicks that
  // coincide stay as duplicates and each counts in the average.
  std::sort(onsets.begin(), onsets.end());
  return onsets;
}

double highBandDifference(const Stereo& master, const Stereo& decoded) {
  const double floor = SILENCE_ENERGY * static_cast<double>(master.frames());
  return 10.0 * std::log10((highBandEnergy(decoded) + floor) / (highBandEnergy(master) + floor));
}

ListeningProxies preEcho(const Stereo& master, const Stereo& decoded,
                         const std::vector<double>& onsets) {
  ListeningProxies out;
  const auto window = static_cast<std::size_t>(std::lround(PRE_ECHO_SECONDS * SAMPLE_RATE));
  const std::size_t frames = std::min(master.frames(), decoded.frames());
  double sum = 0.0;
  for (double onset : onsets) {
    // The position stays signed until it is checked. An onset at 0.01 s is frame 441, less than
    // the 882-frame window, and would wrap around in the unsigned subtraction below.
    const long end = std::lround(onset * SAMPLE_RATE);
    if (end < static_cast<long>(window) || end > static_cast<long>(frames))
      continue;
    const auto last = static_cast<std::size_t>(end);
    sum += 10.0 * std::log10(windowEnergy(decoded, last - window, last) /
                             windowEnergy(master, last - window, last));
    ++out.kicks;
  }
  // This is the mean of the decibel figures, not of the energies, so each kick weighs the same
  // however loud its surroundings.
  out.preEchoDb = out.kicks > 0 ? sum / out.kicks : 0.0;
  return out;
}

ListeningProxies measureListening(const Stereo& master, const Stereo& decoded,
                                  const std::vector<double>& onsets) {
  // preEcho returns a whole new struct, so it has to come before the high-band figure is filled
  // in.
  ListeningProxies out = preEcho(master, decoded, onsets);
  out.highBandDb = highBandDifference(master, decoded);
  return out;
}

}  // namespace compose
