// Reads a song's score, song file and audio, and runs the block measure on the mono mix.
#include "tools/song_blocks/song_repetition.h"

#include <exception>
#include <fstream>
#include <sstream>

#include "engine/audio/audio_clip.h"
#include "game/songs/songs_json.h"
#include "tools/compose/score.h"
#include "tools/song_blocks/block_repetition.h"

namespace song_blocks {

// Turns one song into a count of distinct blocks and a list of near-copies. The score supplies the
// block grid and the decoded clip the samples, so the two must describe the same timing. Problems
// are returned in `error`, including exceptions thrown on the way, so callers must look at it
// before using the counts.
SongRepetition measureSong(const std::string& assetRoot, const std::string& id) {
  SongRepetition out;
  try {
    const compose::Score score = compose::loadScore(assetRoot + "/scores/" + id + ".json");
    const auto song =
        game::mapSongData(compose::readTextFile(assetRoot + "/Songs/" + id + ".json"));
    if (!song.ok()) {
      out.error = id + ".json: " + song.error;
      return out;
    }
    // The audio's name comes from the song file and may differ from `id`.
    const std::string audioPath = assetRoot + "/Songs/" + song.value->fileName + ".ogg";
    const engine::ClipPtr clip =
        engine::AudioClip::decode(compose::readTextFile(audioPath), audioPath);
    if (!clip) {
      out.error = audioPath + ": does not decode";
      return out;
    }
    std::vector<float> mono(static_cast<std::size_t>(clip->frameCount()));
    for (std::size_t i = 0; i < mono.size(); ++i)
      mono[i] = clip->monoAt(static_cast<std::int64_t>(i));
    const BlockGrid grid =
        fourBarBlocks(score.startTime, score.tempo, score.meter, score.totalBars());
    // Stays 0 for a song shorter than four bars; the similarity matrix is then empty and nothing
    // is distinct.
    out.blocks = grid.count;
    const auto similarity = blockSimilarity(blockFeatures(mono, clip->sampleRate(), grid));
    out.distinct = distinctBlocks(similarity);
    for (std::size_t i = 0; i < similarity.size(); ++i) {
      for (std::size_t j = i + 1; j < similarity.size(); ++j) {
        // Uses the same threshold as distinctBlocks, so the blocks listed are exactly those not
        // counted as distinct. Three alike blocks 1, 4 and 6 give "1=4 1=6 4=6".
        if (similarity[i][j] >= NEAR_COPY_SIMILARITY)
          out.copies.append(out.copies.empty() ? "" : " ")
              .append(std::to_string(i))
              .append("=")
              .append(std::to_string(j));
      }
    }
  } catch (const std::exception& e) {
    out.error = e.what();
  }
  return out;
}

}  // namespace song_blocks
