// Score parsing: a typo in a score names the file and the field.
#include "tools/compose/score.h"

#include "tools/compose/arrange.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace compose {
namespace {

// Swaps the first occurrence of `replaceFrom` in a valid score. That text must occur in it:
// otherwise find() returns npos and replace() throws std::out_of_range. An empty `replaceFrom`
// returns the score unchanged.
std::string scoreWith(const std::string& replaceFrom, const std::string& replaceTo) {
  std::string text = R"({"id": "T", "tempo": 120, "key": "A minor",
    "instruments": {"kick": {"type": "kick"}, "bass": {"type": "bass"}},
    "sections": [{"name": "a", "bars": 2, "chords": "1 6", "parts": {"kick": "x...x...x...x..."}}]})";
  if (!replaceFrom.empty())
    text.replace(text.find(replaceFrom), replaceFrom.size(), replaceTo);
  return text;
}

TEST(tools_compose_score, AGoodScoreParses) {
  const Score score = parseScore(scoreWith("", ""), "T.json");
  EXPECT_EQ(score.id, "T");
  EXPECT_EQ(score.totalBars(), 2);
  // The score text sets neither this flag nor the bass octave below, so both checks pin default
  // values.
  EXPECT_TRUE(score.fixedBeatTrack);
  ASSERT_NE(score.instrument("bass"), nullptr);
  EXPECT_EQ(score.instrument("bass")->octave, 2);
}

TEST(tools_compose_score, MistakesNameTheFileAndTheField) {
  // Each row makes one mistake in the valid score and names a piece of text the error must
  // contain. The last row opens an array that is never closed, so the JSON itself is malformed.
  const struct {
    const char* from;
    const char* to;
    const char* message;
  } cases[] = {
      {"\"tempo\": 120", "\"tempo\": 12", "tempo"},
      {"\"tempo\": 120", "\"tempi\": 120", "unknown key \"tempi\""},
      {"\"type\": \"bass\"", "\"type\": \"tuba\"", "instrument \"bass\""},
      {"\"type\": \"bass\"", "\"type\": \"bass\", \"cutof\": 3", "unknown key \"cutof\""},
      {"\"parts\": {\"kick\"", "\"parts\": {\"snare\"", "no instrument \"snare\""},
      {"\"bars\": 2", "\"bars\": 0", "bars"},
      {"\"chords\": \"1 6\"", "\"chords\": \"1 9\"", "sections[0]"},
      {"\"key\": \"A minor\"", "\"key\": \"A minr\"", "key"},
      {"{\"id\"", "[{\"id\"", "T.json"},
  };
  for (const auto& c : cases) {
    try {
      // The JSON library's own exceptions do not derive from std::runtime_error, so one that
      // escaped parseScore() untranslated would miss the catch below and fail the test.
      parseScore(scoreWith(c.from, c.to), "T.json");
      // Reached only when nothing was thrown; without it a mistake that parses would pass
      // unnoticed.
      ADD_FAILURE() << "parsed with " << c.to;
    } catch (const std::runtime_error& e) {
      const std::string what = e.what();
      // rfind() with position 0 can match only at the start, so the message must begin with the
      // file name.
      EXPECT_EQ(what.rfind("T.json", 0), 0u) << what;
      EXPECT_NE(what.find(c.message), std::string::npos) << what;
    }
  }
}

TEST(tools_compose_score, ATransposedSectionLiftsEveryPitchedPartAndNoDrum) {
  // Both sections play the same groove on the same chord for one bar, so `transpose` is the only
  // musical difference between them.
  const Score score = parseScore(R"({"id": "T", "tempo": 120, "key": "A minor",
    "instruments": {"kick": {"type": "kick"}, "bass": {"type": "bass"}, "pad": {"type": "chord"},
      "arp": {"type": "arp"}, "lead": {"type": "melody"}},
    "patterns": {"all": {"kick": "x...x...x...x...", "bass": "x.x.o.x.5.x.3.x.",
      "pad": "x---------------", "arp": "xxxxxxxxxxxxxxxx", "lead": "1:4 3:4 5:4 8:4"}},
    "sections": [{"name": "a", "bars": 1, "chords": "1", "groove": "all"},
                 {"name": "lift", "bars": 1, "chords": "1", "groove": "all", "transpose": 2}]})",
                                 "T.json");
  const Arrangement arrangement = arrange(score);
  for (const auto& [name, notes] : arrangement.notes) {
    std::vector<double> first, second;
    // A bar is 16 steps here, so steps 0 to 15 belong to the first section and later ones to the
    // transposed one.
    for (const NoteEvent& e : notes)
      (e.step < 16 ? first : second).push_back(e.pitch);
    // The notes are compared index by index below, which needs equal counts; the check after it
    // keeps a part with no notes from passing untested.
    ASSERT_EQ(first.size(), second.size()) << name;
    ASSERT_FALSE(first.empty()) << name;
    for (std::size_t i = 0; i < first.size(); ++i)
      EXPECT_EQ(second[i] - first[i], name == "kick" ? 0 : 2) << name << " note " << i;
  }
}

}  // namespace
}  // namespace compose
