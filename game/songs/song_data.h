// SongData: the record of one song, the content of its song file "Songs/<id>".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/songs/song_section.h"

namespace game {

class SongData {
 public:
  std::string id;        ///< equal to the name of its song file
  std::string fileName;  ///< audio asset "Songs/<fileName>"
  std::string songName;  ///< title
  std::string artist;
  std::string genre;                  ///< read and kept
  int32_t gameStartBeatNumber = 0;    ///< beat from which the lead-in lines are laid out
  int32_t lastSectionBeatNumber = 0;  ///< beat at which the last section (rainbow mode) begins
  int32_t endOfSongBeatNumber = 0;    ///< read and kept
  bool usesCustomBeatTrack = false;   ///< beats from a fixed tempo, not the analysis
  int32_t customBeatTrackNumberOfBeats = 0;
  float customBeatTrackStartTime = 0;  ///< seconds, time of beat 0
  float customBeatTrackBPM = 0;        ///< 0 means 100
  std::vector<SongSection> sections;
  bool unlockWithAd = false;       ///< read and kept
  int32_t unlockWithDiamonds = 0;  ///< 0 or less: never locked
};

}  // namespace game
