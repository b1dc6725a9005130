/*
 * Turns song and catalogue records into JSON text and saves that text to disk. The toJson()
 * overloads follow the nesting of the records, each building its object from those of its
 * children; dump() makes the text and writeFile() stores it. The key names must match those in
 * songs_json.cpp, because the reader ignores unknown keys and a misspelt one would silently lose
 * its field.
 */
#include "game/songs/songs_writer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

namespace game {
namespace {

// ordered_json keeps the keys in field order, so files read like the records.
using Json = nlohmann::ordered_json;

// The shortest decimal text that reads back as the same float, stored as that double.
double shortestFloat(float value) {
  // JSON has no form for infinity or NaN; nlohmann would write null.
  if (!std::isfinite(value))
    return 0.0;  // never in a record read from JSON
  char buffer[32];
  // Nine significant digits identify any float, so the loop ends on a match. For 0.1f one digit is
  // enough; 120.5f needs four, as "1e+02", "1.2e+02" and the three-digit form read back
  // differently.
  for (int precision = 1; precision <= 9; ++precision) {
    std::snprintf(buffer, sizeof buffer, "%.*g", precision, static_cast<double>(value));
    if (std::strtof(buffer, nullptr) == value)
      break;
  }
  // Widening 0.1f directly would put 0.10000000149011612 in the file; the double parsed from "0.1"
  // is written as 0.1.
  return std::strtod(buffer, nullptr);
}

// The overloads run from the innermost record outwards, so each is declared before the one that
// calls it.
Json toJson(const MotionControl& m) {
  Json j;
  j["beat"] = m.beat;
  j["half"] = m.half;
  j["part"] = m.part;
  j["offset"] = shortestFloat(m.offset);
  j["length"] = m.length;
  j["type"] = m.type;
  return j;
}

Json toJson(const SongSection& s) {
  Json j;
  j["type"] = s.type;
  j["beatNumberStart"] = s.beatNumberStart;
  j["numberOfBeats"] = s.numberOfBeats;
  j["difficulty"] = s.difficulty;
  j["numberOfLoops"] = s.numberOfLoops;
  // Made an array explicitly: a default Json is null, and a section without motion controls would
  // be written as null instead of [].
  Json entries = Json::array();
  for (const MotionControl& m : s.motionControls)
    entries.push_back(toJson(m));
  j["motionControls"] = std::move(entries);
  return j;
}

Json toJson(const SongData& d) {
  Json j;
  j["id"] = d.id;
  j["fileName"] = d.fileName;
  j["songName"] = d.songName;
  j["artist"] = d.artist;
  j["genre"] = d.genre;
  j["gameStartBeatNumber"] = d.gameStartBeatNumber;
  j["lastSectionBeatNumber"] = d.lastSectionBeatNumber;
  j["endOfSongBeatNumber"] = d.endOfSongBeatNumber;
  j["usesCustomBeatTrack"] = d.usesCustomBeatTrack;
  j["customBeatTrackNumberOfBeats"] = d.customBeatTrackNumberOfBeats;
  j["customBeatTrackStartTime"] = shortestFloat(d.customBeatTrackStartTime);
  j["customBeatTrackBPM"] = shortestFloat(d.customBeatTrackBPM);
  Json sections = Json::array();
  for (const SongSection& s : d.sections)
    sections.push_back(toJson(s));
  j["sections"] = std::move(sections);
  j["unlockWithAd"] = d.unlockWithAd;
  j["unlockWithDiamonds"] = d.unlockWithDiamonds;
  return j;
}

Json toJson(const SongTier& t) {
  Json j;
  j["id"] = t.id;
  j["tutorialId"] = t.tutorialId;
  j["tutorialFullName"] = t.tutorialFullName;
  j["tutorialMotionControl"] = t.tutorialMotionControl;
  j["numberOfHeartsToAdvance"] = t.numberOfHeartsToAdvance;
  j["songIds"] = t.songIds;
  return j;
}

Json toJson(const SongsConfig& c) {
  Json j;
  j["genres"] = c.genres;
  Json tiers = Json::array();
  for (const SongTier& t : c.songTiers)
    tiers.push_back(toJson(t));
  j["songTiers"] = std::move(tiers);
  return j;
}

std::string dump(const Json& j, int indent) {
  // Invalid UTF-8 in a text field is replaced rather than thrown about.
  return j.dump(indent < 0 ? -1 : indent, ' ', false, Json::error_handler_t::replace) + "\n";
}

bool writeFile(const std::filesystem::path& path, const std::string& text, std::string* error) {
  std::error_code ec;
  if (path.has_parent_path())
    std::filesystem::create_directories(path.parent_path(), ec);
  // Still clear when the folder step was skipped or the folders already existed.
  if (ec) {
    if (error)
      *error = "cannot create " + path.parent_path().string() + ": " + ec.message();
    return false;
  }
  // Binary mode keeps the line ends the same on every platform; trunc replaces the old contents.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // Closing flushes the buffer, so a full disk may show up only now. The check has to follow it,
  // and it also catches a file that never opened.
  out.close();
  if (!out) {
    if (error)
      *error = "cannot write " + path.string();
    return false;
  }
  return true;
}

}  // namespace

std::string writeSongData(const SongData& song, int indent) {
  return dump(toJson(song), indent);
}

std::string writeSongsConfig(const SongsConfig& config, int indent) {
  return dump(toJson(config), indent);
}

bool writeSongDataFile(const std::filesystem::path& path, const SongData& song,
                       std::string* error) {
  return writeFile(path, writeSongData(song), error);
}

bool writeSongsConfigFile(const std::filesystem::path& path, const SongsConfig& config,
                          std::string* error) {
  return writeFile(path, writeSongsConfig(config), error);
}

}  // namespace game
