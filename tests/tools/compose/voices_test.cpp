// The sounds a phone's speaker must carry: the kick's beater click and the bass's overtones.
#include "tools/compose/voices.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tools/compose/instrument_parse.h"

namespace compose {
namespace {

// Share of a mono sound's energy that lies between `lowHz` and `highHz`, in dB (fourth-order
// edges: two biquads on each side).
double bandShareDb(const std::vector<float>& sound, double lowHz, double highHz) {
  Biquad h1 = Biquad::highPass(lowHz, 0.707), h2 = h1;
  Biquad l1 = Biquad::lowPass(highHz, 0.707), l2 = l1;
  double band = 0.0, total = 0.0;
  for (float x : sound) {
    const double y = l2.process(l1.process(h2.process(h1.process(x))));
    band += y * y;
    total += static_cast<double>(x) * x;
  }
  return 10.0 * std::log10(std::max(band, 1e-30) / std::max(total, 1e-30));
}

std::vector<float> renderOne(const std::string& json, double pitch) {
  const Instrument inst = parseInstrument("x", nlohmann::json::parse(json));
  NoteEvent note;
  note.pitch = pitch;
  note.length = 0.4;
  Stereo out(SAMPLE_RATE / 2);
  renderInstrument(inst, {note}, out, 3);
  return out.left;
}

TEST(tools_compose_voices, KicksAndBassesReachTheBandsASmallSpeakerPlays) {
  const struct {
    const char* instrument;
    double pitch;
    double lowHz, highHz;
    double minDb, maxDb;
  } cases[] = {
      // A kick's beater click, the cue of the forward flick on a phone; without it the band
      // is empty.
      {R"({"type": "kick"})", 0, 2000, 5000, -27, 0},
      {R"({"type": "kick", "click": 0})", 0, 2000, 5000, -99, -40},
      // A low bass note (E1, 41 Hz) keeps overtones between 300 Hz and 2 kHz.
      {R"({"type": "bass", "cutoff": 150, "envAmount": 0})", 28, 300, 2000, -19, 0},
      {R"({"type": "bass", "cutoff": 150, "envAmount": 0, "harmonics": 0})", 28, 300, 2000, -99,
       -24},
  };

  for (const auto& c : cases) {
    const double share = bandShareDb(renderOne(c.instrument, c.pitch), c.lowHz, c.highHz);
    EXPECT_GE(share, c.minDb) << c.instrument;
    EXPECT_LE(share, c.maxDb) << c.instrument;
  }
}

}  // namespace
}  // namespace compose
