// libFuzzer target for the catalogue and song-file mapping and the chart builder.
// Any input must map or fail cleanly; a song that maps must build a bounded chart
// and survive a round trip through the writer unchanged. Violations abort.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "game/songs/song_data_mapper.h"
#include "game/songs/songs_json.h"
#include "game/songs/songs_writer.h"

namespace {

void check(bool condition) {
  if (!condition)
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace game;
  engine::LogCapture quiet;  // the builder's lines would flood the fuzzer's output
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  JsonMapping<SongsConfig> config = mapSongsConfig(text);
  check(config.ok() == config.error.empty());
  if (config.ok()) {
    const std::string written = writeSongsConfig(*config.value);
    JsonMapping<SongsConfig> again = mapSongsConfig(written);
    check(again.ok());
    check(writeSongsConfig(*again.value) == written);
  }

  JsonMapping<SongData> song = mapSongData(text);
  check(song.ok() == song.error.empty());
  if (song.ok()) {
    ScrollingMotionControlData chart = SongDataMapper::getScrollingSectionForSongAndPlayerLevel(
        *song.value, PlayerLevel::PLAYER_LEVEL_1);
    check(chart.numberOfEntries() <= SongDataMapper::MAX_CHART_ENTRIES);
    const std::string written = writeSongData(*song.value, -1);
    JsonMapping<SongData> again = mapSongData(written);
    check(again.ok());
    check(writeSongData(*again.value, -1) == written);
    ScrollingMotionControlData rebuilt = SongDataMapper::getScrollingSectionForSongAndPlayerLevel(
        *again.value, PlayerLevel::PLAYER_LEVEL_1);
    check(rebuilt.numberOfEntries() == chart.numberOfEntries());
    for (int i = 0; i < chart.numberOfEntries(); i += 1 + chart.numberOfEntries() / 64) {
      check(rebuilt.getEntryAt(i)->equals(*chart.getEntryAt(i)));
    }
  }
  return 0;
}
