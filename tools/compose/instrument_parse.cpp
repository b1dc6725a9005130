// Instrument sounds from JSON, with defaults per type that already sit well in a mix.
#include "tools/compose/instrument_parse.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace compose {

using nlohmann::json;

// Readers of these objects look up only the keys they know, so a misspelt key would otherwise be
// ignored and its default used without notice. Anything but an object is refused first, because
// items() would also walk an array, with its indices as keys.
void checkKeys(const json& object, const std::vector<std::string>& allowed,
               const std::string& where) {
  if (!object.is_object())
    throw std::runtime_error(where + ": expected a JSON object");
  for (const auto& item : object.items()) {
    if (std::find(allowed.begin(), allowed.end(), item.key()) == allowed.end()) {
      throw std::runtime_error(where + ": unknown key \"" + item.key() + "\"");
    }
  }
}

namespace {

// The table is built on the first call and shared afterwards. parseInstrument uses it both to test
// a type name and to look it up, so a new type needs an entry here, a case in defaultsFor if it
// has its own defaults, and a mention in the error text.
const std::map<std::string, InstrumentType>& typeNames() {
  static const std::map<std::string, InstrumentType> names = {
      {"kick", InstrumentType::KICK},    {"snare", InstrumentType::SNARE},
      {"clap", InstrumentType::CLAP},    {"hat", InstrumentType::HAT},
      {"tom", InstrumentType::TOM},      {"crash", InstrumentType::CRASH},
      {"riser", InstrumentType::RISER},  {"bass", InstrumentType::BASS},
      {"chord", InstrumentType::CHORD},  {"arp", InstrumentType::ARP},
      {"melody", InstrumentType::MELODY}};
  return names;
}

// Sounds that need no tuning in most songs; a score changes only what makes it its own.
Instrument defaultsFor(InstrumentType type) {
  // Each case sets only what differs for its type. Fields it leaves out keep the initial values of
  // Instrument itself, so changing those also changes the types that don't mention them.
  Instrument i;
  i.type = type;
  switch (type) {
    case InstrumentType::KICK:
      i.tune = 50, i.decay = 0.45, i.click = 0.6;
      break;
    case InstrumentType::SNARE:
      i.tune = 190, i.decay = 0.18, i.gain = 0.55, i.reverb = 0.15, i.tone = 0.6;
      break;
    case InstrumentType::CLAP:
      i.tune = 1100, i.decay = 0.16, i.gain = 0.5, i.reverb = 0.2;
      break;
    case InstrumentType::HAT:
      i.tune = 7000, i.decay = 0.045, i.gain = 0.2, i.pan = 0.25;
      break;
    case InstrumentType::TOM:
      i.tune = 110, i.decay = 0.32, i.gain = 0.55, i.reverb = 0.12, i.click = 0.3;
      break;
    case InstrumentType::CRASH:
      i.tune = 5000, i.decay = 1.6, i.gain = 0.18, i.reverb = 0.2, i.pan = -0.2;
      break;
    case InstrumentType::RISER:
      i.gain = 0.2, i.reverb = 0.35, i.highPass = 200;
      break;
    case InstrumentType::BASS:
      i.octave = 2, i.cutoff = 320, i.envAmount = 900, i.sub = 0.5, i.duck = 0.6, i.gain = 0.45;
      i.harmonics = 0.6;
      // The four values fill an envelope in member order: attack, decay, sustain, release. Here
      // that is a 3 ms attack, a 300 ms decay to a level of 0.8 and a 60 ms release. The first,
      // second and fourth are seconds, the third is a level.
      i.amp = {0.003, 0.3, 0.8, 0.06};
      i.filter = {0.002, 0.18, 0.0, 0.1};
      break;
    case InstrumentType::CHORD:
      i.voices = 3, i.detune = 18, i.octave = 4, i.cutoff = 1600, i.envAmount = 400;
      i.amp = {0.25, 0.5, 0.8, 0.5};
      i.filter = {0.3, 1.0, 0.5, 0.5};
      i.reverb = 0.35, i.duck = 0.5, i.highPass = 180, i.gain = 0.16;
      break;
    case InstrumentType::ARP:
      i.octave = 5, i.cutoff = 1500, i.envAmount = 2500, i.gain = 0.14, i.highPass = 250;
      // With a sustain level of zero a held note dies away after its decay instead of ringing for
      // its whole length.
      i.amp = {0.002, 0.18, 0.0, 0.08};
      i.filter = {0.001, 0.12, 0.0, 0.08};
      i.delay = 0.3, i.reverb = 0.25, i.duck = 0.3;
      break;
    case InstrumentType::MELODY:
      i.voices = 2, i.detune = 10, i.octave = 5, i.cutoff = 2400, i.envAmount = 1500;
      i.amp = {0.01, 0.3, 0.7, 0.15};
      i.filter = {0.005, 0.25, 0.3, 0.15};
      i.vibrato = 0.12, i.delay = 0.22, i.reverb = 0.25, i.gain = 0.2, i.highPass = 200;
      break;
  }
  return i;
}

// Callers pass the field's present value as `fallback`, so an absent key leaves the type's default
// in place. A key that is present must hold a number: null, true or "0.5" throws and does not
// count as absent.
double number(const json& entry, const char* key, double fallback, const std::string& where) {
  if (!entry.contains(key))
    return fallback;
  if (!entry[key].is_number())
    throw std::runtime_error(where + ": \"" + key + "\" must be a number");
  return entry[key].get<double>();
}

// "fm" is not an oscillator shape: it sets the flag and leaves `wave` at its default. The other
// names set `wave` and leave the flag alone. Without the key neither changes.
void readWave(Instrument& i, const json& entry, const std::string& where) {
  if (!entry.contains("wave"))
    return;
  static const std::map<std::string, Oscillator::Wave> WAVES = {
      {"sine", Oscillator::Wave::SINE},
      {"saw", Oscillator::Wave::SAW},
      {"square", Oscillator::Wave::SQUARE},
      {"triangle", Oscillator::Wave::TRIANGLE}};
  const std::string wave = entry["wave"].is_string() ? entry["wave"].get<std::string>() : "";
  if (wave == "fm") {
    i.fm = true;
  } else if (WAVES.count(wave)) {
    i.wave = WAVES.at(wave);
  } else {
    throw std::runtime_error(where + ": \"wave\" must be sine, saw, square, triangle or fm");
  }
}

}  // namespace

// The order matters: the keys are checked, the type picks a full set of defaults, and then each
// key given replaces one of them. Reading a key before defaultsFor would lose its value, since
// that call supplies the whole instrument.
Instrument parseInstrument(const std::string& name, const json& entry) {
  const std::string where = "instrument \"" + name + "\"";
  // One list serves all types, so a key meant for another type is accepted and stored: a kick may
  // carry "arpOctaves" without an error. A new key must be added here as well as read below.
  checkKeys(entry,
            {"type",        "gain",          "pan",           "reverb",  "delay",    "duck",
             "highPass",    "tune",          "decay",         "tone",    "wave",     "fmRatio",
             "fmIndex",     "voices",        "detune",        "spread",  "sub",      "cutoff",
             "resonance",   "envAmount",     "attack",        "sustain", "release",  "filterAttack",
             "filterDecay", "filterSustain", "filterRelease", "octave",  "vibrato",  "noteLength",
             "arp",         "arpOctaves",    "chart",         "click",   "harmonics"},
            where);
  const std::string typeName = entry.value("type", std::string());
  if (!typeNames().count(typeName)) {
    throw std::runtime_error(where + ": \"type\" must be one of kick, snare, clap, hat, tom, " +
                             "crash, riser, bass, chord, arp, melody");
  }
  Instrument i = defaultsFor(typeNames().at(typeName));
  i.name = name;
  i.gain = number(entry, "gain", i.gain, where);
  // Out-of-range values are pulled to the nearest limit without an error, so a pan of 1.5 becomes
  // 1. The same goes for the other clamped fields, while fields without a clamp take the score's
  // number as it stands.
  i.pan = std::clamp(number(entry, "pan", i.pan, where), -1.0, 1.0);
  i.reverb = number(entry, "reverb", i.reverb, where);
  i.delay = number(entry, "delay", i.delay, where);
  i.duck = std::clamp(number(entry, "duck", i.duck, where), 0.0, 1.0);
  i.highPass = number(entry, "highPass", i.highPass, where);
  i.tune = number(entry, "tune", i.tune, where);
  i.decay = number(entry, "decay", i.decay, where);
  i.tone = number(entry, "tone", i.tone, where);
  i.click = std::clamp(number(entry, "click", i.click, where), 0.0, 1.0);
  readWave(i, entry, where);
  i.fmRatio = number(entry, "fmRatio", i.fmRatio, where);
  i.fmIndex = number(entry, "fmIndex", i.fmIndex, where);
  // The fraction is dropped before the clamp: 2.9 gives 2 voices, 0 gives 1 and 12 gives 7.
  i.voices = std::clamp(static_cast<int>(number(entry, "voices", i.voices, where)), 1, 7);
  i.detune = number(entry, "detune", i.detune, where);
  i.spread = number(entry, "spread", i.spread, where);
  i.sub = number(entry, "sub", i.sub, where);
  i.harmonics = std::clamp(number(entry, "harmonics", i.harmonics, where), 0.0, 1.0);
  i.cutoff = number(entry, "cutoff", i.cutoff, where);
  i.resonance = number(entry, "resonance", i.resonance, where);
  i.envAmount = number(entry, "envAmount", i.envAmount, where);
  // The floor keeps the attack above zero: 0 or a negative number becomes 0.1 ms. The release has
  // a floor of 1 ms, and the filter envelope below gets the same two limits.
  i.amp.attack = std::max(1e-4, number(entry, "attack", i.amp.attack, where));
  // "decay" is read twice: it has already set `i.decay`, and here it sets the amplitude envelope
  // too. When the key is absent each keeps its own default, so for a kick `i.decay` stays 0.45
  // whatever the envelope holds.
  i.amp.decay = number(entry, "decay", i.amp.decay, where);
  i.amp.sustain = number(entry, "sustain", i.amp.sustain, where);
  i.amp.release = std::max(1e-3, number(entry, "release", i.amp.release, where));
  i.filter.attack = std::max(1e-4, number(entry, "filterAttack", i.filter.attack, where));
  i.filter.decay = number(entry, "filterDecay", i.filter.decay, where);
  i.filter.sustain = number(entry, "filterSustain", i.filter.sustain, where);
  i.filter.release = std::max(1e-3, number(entry, "filterRelease", i.filter.release, where));
  i.octave = static_cast<int>(number(entry, "octave", i.octave, where));
  i.vibrato = number(entry, "vibrato", i.vibrato, where);
  i.noteLength = number(entry, "noteLength", i.noteLength, where);
  // The test below runs on the result wherever it came from, so the initial arpMode of Instrument
  // must itself be one of the three names, or every instrument without the key would be refused.
  i.arpMode = entry.value("arp", i.arpMode);
  if (i.arpMode != "up" && i.arpMode != "down" && i.arpMode != "updown") {
    throw std::runtime_error(where + ": \"arp\" must be up, down or updown");
  }
  i.arpOctaves =
      std::clamp(static_cast<int>(number(entry, "arpOctaves", i.arpOctaves, where)), 1, 3);
  // The chart text is stored as given; no check of it is made here.
  i.chart = entry.value("chart", i.chart);
  return i;
}

}  // namespace compose
