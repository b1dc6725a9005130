// Effects reuse the song mixer: a tiny score whose notes are placed in seconds, not steps.
#include "tools/compose/effects.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "tools/compose/instrument_parse.h"
#include "tools/compose/mixer.h"

namespace compose {

using nlohmann::json;

namespace {

// A note is [instrument, pitch ("E6" or a MIDI number), start s, length s, velocity].
NoteEvent parseNote(const json& note, const Score& score, std::string& instrument,
                    const std::string& where) {
  // The length is tested before any element is read, so the lookups at 2 and 3 stay inside the
  // array. The pitch's type is not tested here: a pitch that is neither string nor number makes
  // get<double>() throw a json exception, which renderEffects turns into an error naming the
  // source.
  if (!note.is_array() || note.size() < 4 || !note[0].is_string() || !note[2].is_number() ||
      !note[3].is_number()) {
    throw std::runtime_error(where + ": a note is [instrument, pitch, start, length, velocity]");
  }
  instrument = note[0].get<std::string>();
  // An unknown name stops here, so every key that renderEffect puts into the arrangement belongs
  // to an instrument of the score.
  if (!score.instrument(instrument)) {
    throw std::runtime_error(where + ": no instrument \"" + instrument + "\"");
  }
  NoteEvent e;
  e.pitch = note[1].is_string() ? parseNoteName(note[1].get<std::string>()) : note[1].get<double>();
  e.time = note[2].get<double>();
  e.length = note[3].get<double>();
  e.velocity = note.size() > 4 ? note[4].get<double>() : 0.8;
  return e;
}

Stereo renderEffect(const Score& score, const json& entry, const std::string& where) {
  checkKeys(entry, {"notes", "length", "peak"}, where);
  Arrangement arrangement;
  for (const json& note : entry.at("notes")) {
    std::string instrument;
    const NoteEvent e = parseNote(note, score, instrument, where);
    arrangement.notes[instrument].push_back(e);
  }
  const double length = entry.value("length", 1.0);
  const auto frames = static_cast<std::size_t>(std::lround(length * SAMPLE_RATE));
  // The mix is cut at exactly `frames`, whatever is still sounding, which is why the end is faded
  // below before the peak is measured.
  Stereo mix = mixArrangement(score, arrangement, frames);
  // The last 20 ms fade out, so an effect cut short of its tail does not click.
  const std::size_t fade = std::min<std::size_t>(frames, SAMPLE_RATE / 50);
  // This counts back from the end: the last frame is multiplied by 0, and at 882 fade frames the
  // earliest one by 881/882. Limiting the fade to `frames` keeps the index from wrapping in a very
  // short effect.
  for (std::size_t i = 0; i < fade; ++i) {
    const auto g = static_cast<float>(i) / static_cast<float>(fade);
    mix.left[frames - 1 - i] *= g;
    mix.right[frames - 1 - i] *= g;
  }
  const double peak = truePeakEstimate(mix);
  // The gain below divides by this peak, so a silent mix has to stop here.
  if (peak <= 0.0)
    throw std::runtime_error(where + ": the effect is silent");
  // "peak" is in dB and becomes linear first: the default -3 gives about 0.708, so a mix peaking
  // at 0.5 is scaled by about 1.416.
  const auto gain = static_cast<float>(std::pow(10.0, entry.value("peak", -3.0) / 20.0) / peak);
  for (std::size_t i = 0; i < frames; ++i) {
    mix.left[i] *= gain;
    mix.right[i] *= gain;
  }
  // Limiting comes after the gain, so an effect asking for a "peak" above the master ceiling is
  // still held to that ceiling.
  limit(mix, std::pow(10.0, MasterTarget{}.peakCeiling / 20.0), 0.05);
  return mix;
}

}  // namespace

std::map<std::string, Stereo> renderEffects(const std::string& jsonText,
                                            const std::string& sourceName) {
  // With exceptions switched off, the parser returns a discarded value for bad text, and the error
  // can then name the source.
  const json root = json::parse(jsonText, nullptr, false);
  if (root.is_discarded())
    throw std::runtime_error(sourceName + ": not valid JSON");
  std::map<std::string, Stereo> effects;
  try {
    checkKeys(root, {"instruments", "effects", "comment"}, sourceName);
    Score score;
    score.id = "effects";
    // Instruments are read before the effects because each note looks its instrument up in this
    // score.
    for (const auto& item : root.at("instruments").items()) {
      score.instruments.push_back(parseInstrument(item.key(), item.value()));
    }
    for (const auto& item : root.at("effects").items()) {
      effects[item.key()] = renderEffect(score, item.value(), sourceName + ": " + item.key());
    }
  } catch (const json::exception& e) {
    // Missing keys and wrong types surface as json exceptions and get the source name here. The
    // runtime_errors thrown by the checks pass through unchanged.
    throw std::runtime_error(sourceName + ": " + e.what());
  }
  return effects;
}

}  // namespace compose
