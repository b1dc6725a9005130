// The encoder's listening proxies: the measure itself on small made-up signals, then the
// songs encoded at several qualities and decoded by the game's own decoder. At the shipped
// quality the noise a kick smears ahead of itself stays under a bound; a much lower quality
// goes over it, so the bound does tell qualities apart.
#include "tools/compose/listening.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/audio/audio_clip.h"
#include "tools/compose/mixer.h"
#include "tools/compose/ogg_writer.h"

namespace compose {
namespace {

// Chosen from the figures of FirstFlick, IronGrid and Starfall at 0.2-0.5 (dB).
constexpr double MOST_PRE_ECHO_DB = 1.0;
constexpr float MUCH_LOWER_QUALITY = -0.1f;

Stereo tone(double hz, double amplitude, double seconds) {
  Stereo out(static_cast<std::size_t>(seconds * SAMPLE_RATE));
  for (std::size_t i = 0; i < out.frames(); ++i) {
    const auto x = static_cast<float>(amplitude * std::sin(2.0 * PI * hz * i / SAMPLE_RATE));
    out.left[i] = x;
    out.right[i] = x;
  }
  return out;
}

void addTone(Stereo& to, const Stereo& from) {
  for (std::size_t i = 0; i < to.frames(); ++i) {
    to.left[i] += from.left[i];
    to.right[i] += from.right[i];
  }
}

TEST(tools_compose_listening, HighBandFollowsWhatIsAboveTwelveKilohertz) {
  Stereo master = tone(440.0, 0.3, 1.0);
  addTone(master, tone(15000.0, 0.1, 1.0));
  const Stereo lowOnly = tone(440.0, 0.3, 1.0);
  Stereo louderHigh = tone(440.0, 0.3, 1.0);
  addTone(louderHigh, tone(15000.0, 0.2, 1.0));
  EXPECT_NEAR(highBandDifference(master, master), 0.0, 1e-9);
  EXPECT_LT(highBandDifference(master, lowOnly), -30.0);
  // Twice the amplitude is four times the energy: 6 dB, the 440 Hz tone left out.
  EXPECT_NEAR(highBandDifference(master, louderHigh), 6.02, 0.3);
}

TEST(tools_compose_listening, PreEchoCountsOnlyTheWindowBeforeEachKick) {
  const Stereo master = tone(200.0, 0.1, 1.0);
  const std::vector<double> onsets = {0.25, 0.5, 0.75};
  const auto window = static_cast<long>(std::lround(PRE_ECHO_SECONDS * SAMPLE_RATE));
  Stereo before = master, after = master;
  for (double onset : onsets) {
    const long kick = std::lround(onset * SAMPLE_RATE);
    for (long i = kick - window; i < kick; ++i) {
      before.left[i] *= 2.0f;
      before.right[i] *= 2.0f;
    }
    for (long i = kick; i < kick + window; ++i) {
      after.left[i] *= 2.0f;
      after.right[i] *= 2.0f;
    }
  }
  const ListeningProxies smeared = preEcho(master, before, onsets);
  EXPECT_EQ(smeared.kicks, 3);
  EXPECT_NEAR(smeared.preEchoDb, 6.02, 0.1);
  EXPECT_NEAR(preEcho(master, after, onsets).preEchoDb, 0.0, 0.1);
  // A kick too early for a whole window, or past the end, is left out rather than guessed.
  EXPECT_EQ(preEcho(master, before, {0.001, 2.0}).kicks, 0);
}

TEST(tools_compose_listening, KickOnsetsComeFromEveryKickInstrumentInOrder) {
  const Score score = parseScore(R"({"id": "K", "tempo": 120, "key": "C major",
    "instruments": {"kick": {"type": "kick"}, "low": {"type": "kick"}, "hat": {"type": "hat"}},
    "sections": [{"name": "a", "bars": 1, "chords": "1",
      "parts": {"kick": "x.......x.......", "low": "....x...........",
                "hat": "..x...x...x...x."}}]})",
                                 "K.json");
  const std::vector<double> onsets = kickOnsets(score, arrange(score));
  ASSERT_EQ(onsets.size(), 3u);
  EXPECT_NEAR(onsets[0], stepTime(score, 0), 1e-9);
  EXPECT_NEAR(onsets[1], stepTime(score, 4), 1e-9);
  EXPECT_NEAR(onsets[2], stepTime(score, 8), 1e-9);
}

Stereo roundTrip(const Stereo& master, float quality, std::size_t* bytes) {
  const auto ogg = encodeVorbis(master, quality, 1, "listening");
  *bytes = ogg.size();
  const std::string_view text(reinterpret_cast<const char*>(ogg.data()), ogg.size());
  const engine::ClipPtr clip = engine::AudioClip::decode(text, "listening.ogg");
  Stereo out;
  if (!clip || clip->channels() != 2)
    return out;
  out.resize(static_cast<std::size_t>(clip->frameCount()));
  for (std::size_t i = 0; i < out.frames(); ++i) {
    out.left[i] = clip->samples()[2 * i];
    out.right[i] = clip->samples()[2 * i + 1];
  }
  return out;
}

// Prints one line of the quality table per song and quality, as the test goes.
ListeningProxies measureAt(const std::string& id, const Stereo& master,
                           const std::vector<double>& onsets, float quality) {
  std::size_t bytes = 0;
  const Stereo decoded = roundTrip(master, quality, &bytes);
  EXPECT_EQ(decoded.frames(), master.frames()) << id << " at " << quality;
  const ListeningProxies p = measureListening(master, decoded, onsets);
  const double minutes = static_cast<double>(master.frames()) / SAMPLE_RATE / 60.0;
  std::printf("%-10s q %4.1f  %5.2f MB/min  HF %6.2f dB  pre-echo %5.2f dB (%d kicks)\n",
              id.c_str(), quality, static_cast<double>(bytes) / 1e6 / minutes, p.highBandDb,
              p.preEchoDb, p.kicks);
  return p;
}

// The bound holds the worst of the three songs: a song with few quiet moments before its
// kicks (Starfall) masks its pre-echo better than the others at every quality.
TEST(tools_compose_listening, TheShippedQualityKeepsPreEchoUnderTheBound) {
  double worstShipped = 0.0, worstLower = 0.0;
  for (const std::string id : {"FirstFlick", "IronGrid", "Starfall"}) {
    const Score score = loadScore(std::string(FLICKBEAT_SCORES_DIR) + "/" + id + ".json");
    const Stereo master = renderScore(score);
    const std::vector<double> onsets = kickOnsets(score, arrange(score));
    ASSERT_GT(onsets.size(), 10u) << id;
    for (const float quality : {0.2f, 0.3f, 0.5f})
      measureAt(id, master, onsets, quality);
    const double shipped = measureAt(id, master, onsets, SONG_QUALITY).preEchoDb;
    EXPECT_LE(shipped, MOST_PRE_ECHO_DB) << id;
    worstShipped = std::max(worstShipped, shipped);
    worstLower = std::max(worstLower, measureAt(id, master, onsets, MUCH_LOWER_QUALITY).preEchoDb);
  }
  EXPECT_GT(worstLower, MOST_PRE_ECHO_DB)
      << "the bound no longer tells " << MUCH_LOWER_QUALITY << " from " << SONG_QUALITY << " ("
      << worstShipped << " dB)";
}

}  // namespace
}  // namespace compose
