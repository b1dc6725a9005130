// compose: renders scores to OGG Vorbis and writes the song files, the catalogue and the
// sound effects into the asset tree. Run without arguments for the usage.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "game/songs/songs_writer.h"
#include "tools/compose/catalogue.h"
#include "tools/compose/chart.h"
#include "tools/compose/effects.h"
#include "tools/compose/listening.h"
#include "tools/compose/mixer.h"
#include "tools/compose/ogg_writer.h"
#include "tools/compose/score.h"

namespace {

// Effects are encoded at a higher quality than songs and clips, which use SONG_QUALITY.
constexpr float EFFECT_QUALITY = 0.5f;

// The result is the exit status: 2 for a wrong command line, against 1 for a command that failed.
int usage() {
  std::fprintf(stderr,
               "usage: compose song SCORE.json OUT_DIR      audio OUT_DIR/<id>.ogg, song file "
               "OUT_DIR/<id>.json\n"
               "       compose clip SCORE.json OUT.ogg      a tutorial clip\n"
               "       compose effects EFFECTS.json OUT_DIR one OUT_DIR/<id>.ogg per effect\n"
               "       compose catalogue CATALOGUE.json SCORES_DIR OUT.json\n");
  return 2;
}

// The number given to the encoder is hashed from the title, so the same title passes the same
// number on every run.
void writeAudio(const std::string& path, const compose::Stereo& audio, float quality,
                const std::string& title) {
  compose::writeFileAtomically(
      path, compose::encodeVorbis(audio, quality, compose::hashText(title), title));
}

// The length in the song data comes from the rendered frames, not from the score: 3,969,000 frames
// give 90 s. That is why rendering comes before buildSongData. The audio is written first, so if
// that throws, no song file is written for it.
int song(const std::string& scorePath, const std::string& outDir) {
  const compose::Score score = compose::loadScore(scorePath);
  compose::MixReport report;
  const compose::Stereo audio = compose::renderScore(score, &report);
  const double seconds = static_cast<double>(audio.frames()) / compose::SAMPLE_RATE;
  const game::SongData data = compose::buildSongData(score, compose::arrange(score), seconds);
  std::filesystem::create_directories(outDir);
  writeAudio(outDir + "/" + data.fileName + ".ogg", audio, compose::SONG_QUALITY, score.title);
  std::string error;
  // The writer reports failure by its return value and `error`; turning that into an exception
  // lets main print it like the others.
  if (!game::writeSongDataFile(outDir + "/" + score.id + ".json", data, &error)) {
    throw std::runtime_error(error);
  }
  std::printf(
      "%s: %.1f s, %.2f LUFS, through the speaker high-pass %.2f LUFS, true peak %.2f "
      "dBFS, %zu chart sections\n",
      score.id.c_str(), seconds, report.loudness, report.speaker, report.truePeak,
      data.sections.size());
  return 0;
}

int clip(const std::string& scorePath, const std::string& outPath) {
  const compose::Score score = compose::loadScore(scorePath);
  // Checked before rendering, so an ordinary song score given by mistake fails at once.
  if (score.clip.empty())
    throw std::runtime_error(scorePath + ": not a clip (no \"clip\" key)");
  compose::MixReport report;
  const compose::Stereo audio = compose::renderScore(score, &report);
  std::filesystem::create_directories(std::filesystem::path(outPath).parent_path());
  writeAudio(outPath, audio, compose::SONG_QUALITY, score.title);
  std::printf("%s: %zu frames, %.2f LUFS\n", score.id.c_str(), audio.frames(), report.loudness);
  return 0;
}

int effects(const std::string& path, const std::string& outDir) {
  std::filesystem::create_directories(outDir);
  // The whole map is rendered before the loop starts, so a mistake in any effect stops the command
  // before an .ogg is written. The effect's id serves as both file name and title.
  for (const auto& [id, audio] : compose::renderEffects(compose::readTextFile(path), path)) {
    writeAudio(outDir + "/" + id + ".ogg", audio, EFFECT_QUALITY, id);
  }
  return 0;
}

int catalogue(const std::string& path, const std::string& scoresDir, const std::string& out) {
  std::string error;
  // buildCatalogue runs while the arguments are evaluated, so if it throws, the writer is not
  // called and `out` is left as it was.
  if (!game::writeSongsConfigFile(out, compose::buildCatalogue(path, scoresDir), &error)) {
    throw std::runtime_error(error);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // The program name is dropped, so the counts below include the command word: "song" with its two
  // paths makes 3.
  const std::vector<std::string> args(argv + 1, argv + argc);
  try {
    // A known command with the wrong number of arguments matches none of these tests and ends at
    // the usage text.
    if (args.size() == 3 && args[0] == "song")
      return song(args[1], args[2]);
    if (args.size() == 3 && args[0] == "clip")
      return clip(args[1], args[2]);
    if (args.size() == 3 && args[0] == "effects")
      return effects(args[1], args[2]);
    if (args.size() == 4 && args[0] == "catalogue")
      return catalogue(args[1], args[2], args[3]);
  } catch (const std::exception& e) {
    // The commands let their exceptions travel up to this point, so each failure gives one message
    // on stderr and status 1.
    std::fprintf(stderr, "compose: %s\n", e.what());
    return 1;
  }
  return usage();
}
