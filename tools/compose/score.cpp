// Parsing of song scores; every error names the score file and the field.
#include "tools/compose/score.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "tools/compose/instrument_parse.h"

namespace compose {

using nlohmann::json;

int Score::totalBars() const {
  int bars = 0;
  for (const Section& s : sections)
    bars += s.bars;
  return bars;
}

// Returns the first match by linear search, or null when the name is unknown. The pointer leads
// into the instruments vector, so adding or removing instruments can invalidate it.
const Instrument* Score::instrument(const std::string& name) const {
  for (const Instrument& i : instruments) {
    if (i.name == name)
      return &i;
  }
  return nullptr;
}

std::string readTextFile(const std::string& path) {
  // Binary mode keeps the bytes as they are, without newline conversion.
  std::ifstream in(path, std::ios::binary);
  if (!in)
    throw std::runtime_error(path + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

namespace {

std::vector<std::string> splitWords(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  // Extraction skips runs of white space, so extra blanks between words make no empty entries.
  for (std::string w; in >> w;)
    words.push_back(w);
  return words;
}

// A part's value is the name of an entry of "patterns", or the pattern itself.
std::string resolvePattern(const json& value, const json& patterns, const std::string& where) {
  if (!value.is_string())
    throw std::runtime_error(where + " must be a text");
  const std::string text = value.get<std::string>();
  // A text that matches no entry is returned unchanged as the pattern. The lookup goes one level
  // deep: the text found under a name is not looked up again.
  if (patterns.contains(text)) {
    if (!patterns[text].is_string()) {
      throw std::runtime_error(where + ": pattern \"" + text + "\" is a group, not a pattern");
    }
    return patterns[text].get<std::string>();
  }
  return text;
}

// A group ("groove", "fill") names an object of "patterns": instrument -> pattern.
std::map<std::string, std::string> resolveGroup(const json& value, const json& patterns,
                                                const std::string& where) {
  const std::string name = value.is_string() ? value.get<std::string>() : "";
  if (!patterns.contains(name) || !patterns[name].is_object()) {
    throw std::runtime_error(where + ": \"" + name + "\" is not a group in \"patterns\"");
  }
  std::map<std::string, std::string> parts;
  for (const auto& item : patterns[name].items()) {
    // Members of a group go through the same lookup as single parts, so a group may refer to a
    // named pattern instead of repeating it.
    parts[item.key()] = resolvePattern(item.value(), patterns, where + "." + item.key());
  }
  return parts;
}

ChartRule parseChartRule(const json& value, const std::string& where) {
  ChartRule rule;
  // A plain 2 means the same as {"every": 2}. Pairs need the object form, where a missing "every"
  // counts as 1.
  if (value.is_number_integer()) {
    rule.every = value.get<int>();
  } else if (value.is_object()) {
    checkKeys(value, {"every", "pairs"}, where);
    rule.every = value.value("every", 1);
    rule.pairs = value.value("pairs", false);
  } else {
    throw std::runtime_error(where + " must be a number of beats or {\"every\", \"pairs\"}");
  }
  // Zero is refused even though it is the default of ChartRule: a section goes without moves by
  // leaving "chart" out.
  if (rule.every < 1)
    throw std::runtime_error(where + ": \"every\" must be at least 1");
  return rule;
}

// Needs the score's key and instruments to be filled in already, because chords are checked
// against the key and part names against the instruments.
Section parseSection(const json& entry, const json& patterns, const Score& score,
                     const std::string& where) {
  checkKeys(entry,
            {"name", "bars", "chords", "groove", "parts", "fill", "riser", "chart", "rainbow",
             "transpose"},
            where);
  Section s;
  s.name = entry.value("name", std::string("section"));
  // The default of 0 lets a missing "bars" fail the same check as a bad value.
  s.bars = entry.value("bars", 0);
  if (s.bars < 1)
    throw std::runtime_error(where + ": \"bars\" must be at least 1");
  s.chords = splitWords(entry.value("chords", std::string("1")));
  // The chords are parsed here only to find mistakes early, while the section's place in the file
  // is known. The result is dropped and the section keeps the text.
  for (const std::string& c : s.chords) {
    try {
      parseChord(c, score.key);
    } catch (const std::exception& e) {
      throw std::runtime_error(where + ": " + e.what());
    }
  }
  // The groove comes first and "parts" is laid over it: if the groove has a kick and a hat and
  // "parts" lists only a hat, the kick stays and the hat is replaced.
  if (entry.contains("groove"))
    s.parts = resolveGroup(entry["groove"], patterns, where + ".groove");
  if (entry.contains("parts")) {
    for (const auto& item : entry["parts"].items()) {
      s.parts[item.key()] = resolvePattern(item.value(), patterns, where + ".parts." + item.key());
    }
  }
  if (entry.contains("fill"))
    s.fill = resolveGroup(entry["fill"], patterns, where + ".fill");
  // Checked after merging, so names from the groove, the parts and the fill are all covered by one
  // test.
  for (const auto* parts : {&s.parts, &s.fill}) {
    for (const auto& [name, pattern] : *parts) {
      if (!score.instrument(name)) {
        throw std::runtime_error(where + ": no instrument \"" + name + "\"");
      }
    }
  }
  s.riserBars = entry.value("riser", 0);
  if (entry.contains("chart"))
    s.chart = parseChartRule(entry["chart"], where + ".chart");
  s.rainbow = entry.value("rainbow", false);
  s.transpose = entry.value("transpose", 0);
  return s;
}

void parseHeader(Score& score, const json& root, const std::string& where) {
  score.id = root.value("id", std::string());
  if (score.id.empty())
    throw std::runtime_error(where + ": \"id\" is missing");
  // The title falls back to the id, so the id has to be read first.
  score.title = root.value("title", score.id);
  score.artist = root.value("artist", std::string("Flickbeat"));
  score.genre = root.value("genre", std::string());
  // A missing tempo becomes 0 and fails the range check. That check also keeps beatSeconds() from
  // dividing by zero.
  score.tempo = root.value("tempo", 0.0);
  if (score.tempo < 40 || score.tempo > 240) {
    throw std::runtime_error(where + ": \"tempo\" must be 40..240 beats per minute");
  }
  score.meter = root.value("meter", 4);
  if (score.meter != 3 && score.meter != 4) {
    throw std::runtime_error(where + ": \"meter\" must be 3 or 4");
  }
  score.keyText = root.value("key", std::string("C major"));
  // The parser of keys knows nothing of the file, so its message gets the source name added here.
  try {
    score.key = parseKey(score.keyText);
  } catch (const std::exception& e) {
    throw std::runtime_error(where + ": " + e.what());
  }
  const std::string beats = root.value("beats", std::string("fixed"));
  if (beats != "fixed" && beats != "analysed") {
    throw std::runtime_error(where + ": \"beats\" must be \"fixed\" or \"analysed\"");
  }
  score.fixedBeatTrack = beats == "fixed";
  score.swing = root.value("swing", 0.0);
  score.clip = root.value("clip", std::string());
  if (!score.clip.empty() && score.clip != "intro" && score.clip != "loop") {
    throw std::runtime_error(where + ": \"clip\" must be \"intro\" or \"loop\"");
  }
  // The default depends on the clip, which must therefore be read before this: a song starts after
  // 0.25 s of silence, a clip at once.
  score.startTime = root.value("startTime", score.clip.empty() ? 0.25 : 0.0);
  score.seed = root.value("seed", 1u);
  score.unlockWithDiamonds = root.value("unlockWithDiamonds", 0);
}

void parseChartAndMix(Score& score, const json& root, const std::string& where) {
  if (root.contains("chart")) {
    const json& chart = root["chart"];
    checkKeys(chart, {"tier", "diamondEvery", "upLength"}, where + ".chart");
    score.tier = chart.value("tier", 1);
    // The range is checked only when "chart" is present; otherwise the tier keeps its initial
    // value of 1.
    if (score.tier < 1 || score.tier > 4) {
      throw std::runtime_error(where + ".chart: \"tier\" must be 1..4");
    }
    // The field's present value serves as the default, so a missing key leaves the setting from
    // the struct untouched. The mix settings below work the same way.
    score.diamondEvery = chart.value("diamondEvery", score.diamondEvery);
    score.upLength = chart.value("upLength", score.upLength);
  }
  if (root.contains("mix")) {
    const json& mix = root["mix"];
    checkKeys(mix,
              {"reverbRoom", "reverbDamping", "delaySteps", "delayFeedback", "presence", "lows"},
              where + ".mix");
    score.mix.presence = mix.value("presence", score.mix.presence);
    score.mix.lows = mix.value("lows", score.mix.lows);
    score.mix.reverbRoom = mix.value("reverbRoom", score.mix.reverbRoom);
    score.mix.reverbDamping = mix.value("reverbDamping", score.mix.reverbDamping);
    score.mix.delaySteps = mix.value("delaySteps", score.mix.delaySteps);
    score.mix.delayFeedback = mix.value("delayFeedback", score.mix.delayFeedback);
  }
}

}  // namespace

Score parseScore(const std::string& jsonText, const std::string& sourceName) {
  // With exceptions switched off, broken text yields a discarded value, which is turned into an
  // error that names the source.
  const json root = json::parse(jsonText, nullptr, false);
  if (root.is_discarded())
    throw std::runtime_error(sourceName + ": not valid JSON");
  // The JSON library throws its own exceptions, for example when a field has the wrong type, and
  // the handler at the end adds the source name. The errors thrown by this file are not of that
  // type and pass through without a second prefix.
  try {
    // The key "comment" is accepted but not read below, so a score may carry a note for people.
    checkKeys(root,
              {"id", "title", "artist", "genre", "tempo", "meter", "key", "beats", "swing",
               "startTime", "clip", "seed", "unlockWithDiamonds", "chart", "mix", "instruments",
               "patterns", "sections", "comment"},
              sourceName);
    Score score;
    // The order is fixed: the header supplies the key and the loop below the instruments, and
    // parseSection relies on both.
    parseHeader(score, root, sourceName);
    parseChartAndMix(score, root, sourceName);
    if (!root.contains("instruments") || !root["instruments"].is_object()) {
      throw std::runtime_error(sourceName + ": \"instruments\" must be an object");
    }
    // The library keeps object members sorted by name, so instruments are stored and later mixed
    // in that order, not in the order of the file.
    for (const auto& item : root["instruments"].items()) {
      try {
        score.instruments.push_back(parseInstrument(item.key(), item.value()));
      } catch (const std::exception& e) {
        throw std::runtime_error(sourceName + ": " + e.what());
      }
    }
    // Without "patterns" an empty object stands in, so the lookups in the sections simply find
    // nothing and inline patterns still work.
    const json patterns = root.value("patterns", json::object());
    if (!root.contains("sections") || !root["sections"].is_array() || root["sections"].empty()) {
      throw std::runtime_error(sourceName + ": \"sections\" must be a non-empty list");
    }
    for (std::size_t i = 0; i < root["sections"].size(); ++i) {
      // The index in messages counts from 0, so the second section is reported as sections[1].
      const std::string where = sourceName + ": sections[" + std::to_string(i) + "]";
      score.sections.push_back(parseSection(root["sections"][i], patterns, score, where));
    }
    return score;
  } catch (const json::exception& e) {
    throw std::runtime_error(sourceName + ": " + e.what());
  }
}

Score loadScore(const std::string& path) {
  // The path doubles as the source name, so parse errors begin with the file they come from.
  return parseScore(readTextFile(path), path);
}

}  // namespace compose
