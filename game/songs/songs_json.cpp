// Reads the catalogue and song files into their records, strictly by JSON type, without
// throwing: nlohmann's parse errors are caught here, at the boundary.
#include "game/songs/songs_json.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

namespace game {
namespace {

using nlohmann::json;

// Gives words that fit after "found " in an error message. Signed, unsigned and floating numbers
// are separate types to nlohmann; all three end in the default branch as "a number".
const char* typeName(const json& value) {
  switch (value.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::object:
      return "an object";
    case json::value_t::array:
      return "an array";
    case json::value_t::string:
      return "text";
    case json::value_t::boolean:
      return "a boolean";
    case json::value_t::binary:
      return "binary data";
    case json::value_t::discarded:
      return "nothing";
    default:
      return "a number";
  }
}

// Walks one parsed document. Keeps the first failure; later reads become no-ops.
class Reader {
 public:
  // The error text doubles as the failure flag. That works because fail() adds ": " to whatever it
  // is given, so a recorded failure is never an empty string.
  bool failed() const { return !error.empty(); }

  // The first call wins, so the message names the earliest problem in reading order, for example
  // "sections[2].difficulty: expected a number, found text". An empty path stands for the
  // document's root.
  void fail(const std::string& path, const std::string& what) {
    if (error.empty())
      error = (path.empty() ? std::string("(root)") : path) + ": " + what;
  }

  // The value under `key` of `object`, or null when absent or null (the default is kept).
  const json* member(const json& object, const char* key) {
    // This check lets the record functions below list their fields one after another without
    // testing for failure between them.
    if (failed())
      return nullptr;
    // On a value that is not an object, find() gives end(), as if the key were absent. The record
    // functions therefore call isObject() first, or a wrong type would pass as a record full of
    // defaults.
    auto it = object.find(key);
    if (it == object.end() || it->is_null())
      return nullptr;
    // Points into the parsed document, which map() keeps alive until reading is over.
    return &*it;
  }

  // "sections[0]" and "type" give "sections[0].type"; at the root the key stands alone, without a
  // leading dot.
  static std::string join(const std::string& path, const char* key) {
    return path.empty() ? std::string(key) : path + "." + key;
  }
  static std::string index(const std::string& path, std::size_t i) {
    return path + "[" + std::to_string(i) + "]";
  }

  // Writes `out` only when the value fits, so a failed read leaves the field as it was.
  void toInt(const json& value, int32_t& out, const std::string& path) {
    constexpr int64_t lo = std::numeric_limits<int32_t>::min();
    constexpr int64_t hi = std::numeric_limits<int32_t>::max();
    // Has to come before is_number_integer(), which is also true for unsigned values. Read as
    // int64_t, 18446744073709551615 would wrap to -1 and pass the range check.
    if (value.is_number_unsigned()) {
      const uint64_t v = value.get<uint64_t>();
      if (v > static_cast<uint64_t>(hi))
        return fail(path, "integer out of the 32-bit range");
      out = static_cast<int32_t>(v);
    } else if (value.is_number_integer()) {
      // The parser stores whole numbers without a minus sign as unsigned, so in a parsed file this
      // branch gets the negative ones.
      const int64_t v = value.get<int64_t>();
      if (v < lo || v > hi)
        return fail(path, "integer out of the 32-bit range");
      out = static_cast<int32_t>(v);
    } else if (value.is_number_float()) {
      // Truncating before the range check lets 2147483647.9 through as 2147483647, while
      // 2147483648.0 fails. A double holds both limits exactly, so the comparison is exact and the
      // cast below stays within its defined range.
      const double v = std::trunc(value.get<double>());
      if (!std::isfinite(v) || v < static_cast<double>(lo) || v > static_cast<double>(hi)) {
        return fail(path, "number out of the 32-bit range");
      }
      out = static_cast<int32_t>(v);
    } else {
      fail(path, std::string("expected a number, found ") + typeName(value));
    }
  }

  void toFloat(const json& value, float& out, const std::string& path) {
    if (!value.is_number()) {
      return fail(path, std::string("expected a number, found ") + typeName(value));
    }
    const double v = value.get<double>();
    // Checked before the cast, because converting a double beyond float's range is undefined. 1e39
    // fails here; 0.1 passes and is rounded to a nearby float.
    if (!std::isfinite(v) ||
        std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) {
      return fail(path, "number out of the float range");
    }
    out = static_cast<float>(v);
  }

  void toBool(const json& value, bool& out, const std::string& path) {
    if (!value.is_boolean()) {
      return fail(path, std::string("expected true or false, found ") + typeName(value));
    }
    out = value.get<bool>();
  }

  void toText(const json& value, std::string& out, const std::string& path) {
    if (!value.is_string()) {
      return fail(path, std::string("expected text, found ") + typeName(value));
    }
    // get_ref() reaches the stored string itself, so the text is copied once, straight into the
    // field.
    out = value.get_ref<const json::string_t&>();
  }

  // Records the failure itself, so a caller just returns when the answer is false.
  bool isObject(const json& value, const std::string& path) {
    if (value.is_object())
      return true;
    fail(path, std::string("expected an object, found ") + typeName(value));
    return false;
  }

  // `out` arrives holding the field's default and keeps it when member() answers null.
  // readFloat(), readBool() and readText() follow the same pattern with their own converters.
  void readInt(const json& object, const char* key, int32_t& out, const std::string& path) {
    if (const json* v = member(object, key))
      toInt(*v, out, join(path, key));
  }
  void readFloat(const json& object, const char* key, float& out, const std::string& path) {
    if (const json* v = member(object, key))
      toFloat(*v, out, join(path, key));
  }
  void readBool(const json& object, const char* key, bool& out, const std::string& path) {
    if (const json* v = member(object, key))
      toBool(*v, out, join(path, key));
  }
  void readText(const json& object, const char* key, std::string& out, const std::string& path) {
    if (const json* v = member(object, key))
      toText(*v, out, join(path, key));
  }

  // A list under `key`; `element(value, out, path)` maps one element.
  template <class T, class F>
  void readList(const json& object, const char* key, std::vector<T>& out, const std::string& path,
                F element) {
    // Null here means an absent key, a null value or an earlier failure; in each case the list
    // keeps what it held.
    const json* v = member(object, key);
    if (!v)
      return;
    const std::string listPath = join(path, key);
    if (!v->is_array()) {
      return fail(listPath, std::string("expected an array, found ") + typeName(*v));
    }
    // The file's list replaces the default one instead of adding to it, so an empty array gives an
    // empty list.
    out.clear();
    out.reserve(v->size());
    // Stops at the first bad element. The list is then incomplete, but map() discards the whole
    // record after a failure.
    for (std::size_t i = 0; i < v->size() && !failed(); ++i) {
      const json& item = (*v)[i];
      // A new element each time round, so a field absent from one entry cannot inherit the value
      // of the entry before it.
      T mapped{};
      if (item.is_null()) {
        // A null element becomes a default element, like an absent key keeps a default.
      } else {
        // Nested lists build up paths such as "songTiers[1].songIds[0]".
        element(item, mapped, index(listPath, i));
      }
      // Null elements are appended too, which keeps positions in the list equal to those in the
      // file.
      out.push_back(std::move(mapped));
    }
  }

  void motionControl(const json& value, MotionControl& out, const std::string& path) {
    if (!isObject(value, path))
      return;
    readInt(value, "beat", out.beat, path);
    readBool(value, "half", out.half, path);
    readInt(value, "part", out.part, path);
    readFloat(value, "offset", out.offset, path);
    readInt(value, "length", out.length, path);
    readText(value, "type", out.type, path);
    // `timestamp` is never read from a file: it stays -1.
  }

  // The lambda captures this Reader, so a failure deep inside a motion control also stops the
  // reading of the section and the song around it.
  void songSection(const json& value, SongSection& out, const std::string& path) {
    if (!isObject(value, path))
      return;
    readText(value, "type", out.type, path);
    readInt(value, "beatNumberStart", out.beatNumberStart, path);
    readInt(value, "numberOfBeats", out.numberOfBeats, path);
    readInt(value, "difficulty", out.difficulty, path);
    readInt(value, "numberOfLoops", out.numberOfLoops, path);
    readList(
        value, "motionControls", out.motionControls, path,
        [this](const json& v, MotionControl& m, const std::string& p) { motionControl(v, m, p); });
  }

  // The path is empty at the root, so errors name a top-level field simply as "artist".
  void songData(const json& value, SongData& out) {
    const std::string path;
    if (!isObject(value, path))
      return;
    readText(value, "id", out.id, path);
    readText(value, "fileName", out.fileName, path);
    readText(value, "songName", out.songName, path);
    readText(value, "artist", out.artist, path);
    readText(value, "genre", out.genre, path);
    readInt(value, "gameStartBeatNumber", out.gameStartBeatNumber, path);
    readInt(value, "lastSectionBeatNumber", out.lastSectionBeatNumber, path);
    readInt(value, "endOfSongBeatNumber", out.endOfSongBeatNumber, path);
    readBool(value, "usesCustomBeatTrack", out.usesCustomBeatTrack, path);
    readInt(value, "customBeatTrackNumberOfBeats", out.customBeatTrackNumberOfBeats, path);
    readFloat(value, "customBeatTrackStartTime", out.customBeatTrackStartTime, path);
    readFloat(value, "customBeatTrackBPM", out.customBeatTrackBPM, path);
    readList(value, "sections", out.sections, path,
             [this](const json& v, SongSection& s, const std::string& p) { songSection(v, s, p); });
    readBool(value, "unlockWithAd", out.unlockWithAd, path);
    readInt(value, "unlockWithDiamonds", out.unlockWithDiamonds, path);
  }

  // Song ids are checked for being text and nothing more; a tier may name a song that has no file.
  void songTier(const json& value, SongTier& out, const std::string& path) {
    if (!isObject(value, path))
      return;
    readText(value, "id", out.id, path);
    readText(value, "tutorialId", out.tutorialId, path);
    readText(value, "tutorialFullName", out.tutorialFullName, path);
    readText(value, "tutorialMotionControl", out.tutorialMotionControl, path);
    readInt(value, "numberOfHeartsToAdvance", out.numberOfHeartsToAdvance, path);
    readList(value, "songIds", out.songIds, path,
             [this](const json& v, std::string& s, const std::string& p) { toText(v, s, p); });
  }

  // An object with neither key still maps, and gives a catalogue with two empty lists.
  void songsConfig(const json& value, SongsConfig& out) {
    const std::string path;
    if (!isObject(value, path))
      return;
    readList(value, "genres", out.genres, path,
             [this](const json& v, std::string& s, const std::string& p) { toText(v, s, p); });
    readList(value, "songTiers", out.songTiers, path,
             [this](const json& v, SongTier& t, const std::string& p) { songTier(v, t, p); });
  }

  std::string error;
};

// Parses without letting an exception out. The limits are checked first, in one pass: a depth
// limit inside nlohmann's callback parser rescans at every object end, quadratic on long lists.
std::optional<json> parse(std::string_view text, std::string& error) {
  error = engine::checkJsonLimits(text, MAX_JSON_BYTES, MAX_JSON_DEPTH);
  if (!error.empty())
    return std::nullopt;
  try {
    return json::parse(text.begin(), text.end());
  } catch (const json::exception& e) {
    error = e.what();
  } catch (const std::exception& e) {
    // Covers failures that are not nlohmann's own, such as running out of memory while the
    // document is built.
    error = e.what();
  }
  return std::nullopt;
}

// Shared by both public functions: `readRoot` picks the Reader method for the root record. The
// result holds either a value or a reason, never both.
template <class T, class F>
JsonMapping<T> map(std::string_view text, F readRoot) {
  JsonMapping<T> result;
  std::optional<json> document = parse(text, result.error);
  // parse() has already put its reason into result.error.
  if (!document)
    return result;
  Reader reader;
  // Filled apart from the result and moved there once the whole document has been read, so a
  // caller never receives a half-read record.
  T value{};
  readRoot(reader, *document, value);
  if (reader.failed()) {
    result.error = reader.error;
    return result;
  }
  result.value = std::move(value);
  return result;
}

}  // namespace

JsonMapping<SongsConfig> mapSongsConfig(std::string_view text) {
  return map<SongsConfig>(
      text, [](Reader& r, const json& doc, SongsConfig& out) { r.songsConfig(doc, out); });
}

JsonMapping<SongData> mapSongData(std::string_view text) {
  return map<SongData>(text,
                       [](Reader& r, const json& doc, SongData& out) { r.songData(doc, out); });
}

}  // namespace game
