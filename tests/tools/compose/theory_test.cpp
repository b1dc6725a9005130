// Keys, chords and melodies of the score format.
#include "tools/compose/theory.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace compose {
namespace {

// Tones are semitones above the key's tonic and keep rising past the octave: in C major the chord
// "6" is A, C, E, written 9, 12, 16 rather than 9, 0, 4. In A minor "5M" raises the third from 10
// to 11, and "1s" puts the fourth, 5, in place of the third.
TEST(tools_compose_theory, ChordsAreDiatonicTriadsWithTheirModifiers) {
  const struct {
    const char* key;
    const char* chord;
    std::vector<int> tones;
  } cases[] = {
      {"C major", "1", {0, 4, 7}},      {"C major", "6", {9, 12, 16}},
      {"A minor", "5", {7, 10, 14}},    {"A minor", "5M", {7, 11, 14}},
      {"C major", "27", {2, 5, 9, 12}}, {"C major", "b7", {10, 14, 17}},
      {"C major", "1s", {0, 5, 7}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parseChord(c.chord, parseKey(c.key)).tones, c.tones) << c.key << " " << c.chord;
  }
}

TEST(tools_compose_theory, MelodyDegreesCoverOctavesAndAccidentals) {
  const Key key = parseKey("C major");
  // A note without a length takes 2 steps. Degree 8 is the tonic an octave up, degree 0 is the
  // scale note below the tonic (-1 in C major), and "b3" lowers the third from 4 to 3.
  const auto notes = parseMelody("1 8:4 0:1 b3:2 r:8", key);
  ASSERT_EQ(notes.size(), 5u);
  EXPECT_EQ(notes[0].semitones, 0);
  EXPECT_EQ(notes[0].steps, 2);
  EXPECT_EQ(notes[1].semitones, 12);
  EXPECT_EQ(notes[1].steps, 4);
  EXPECT_EQ(notes[2].semitones, -1);
  EXPECT_EQ(notes[3].semitones, 3);
  EXPECT_TRUE(notes[4].rest);
  EXPECT_EQ(notes[4].steps, 8);
}

TEST(tools_compose_theory, BadTextIsRejectedWithItsName) {
  const Key key = parseKey("D dorian");
  EXPECT_EQ(key.tonic, 2);
  const char* badKeys[] = {"H major", "C lydianish", ""};
  for (const char* text : badKeys)
    EXPECT_THROW(parseKey(text), std::invalid_argument) << text;
  // EXPECT_THROW alone cannot look at the message, which has to quote the faulty note.
  try {
    parseMelody("5:2 x:4", key);
    FAIL() << "a bad melody note parsed";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("x:4"), std::string::npos);
  }
  EXPECT_THROW(parseChord("8", key), std::invalid_argument);
  EXPECT_THROW(parseChord("1q", key), std::invalid_argument);
  // Note names map to MIDI numbers, where C#3 is 12 * (3 + 1) + 1 = 49. A name without an octave
  // is refused below.
  EXPECT_EQ(parseNoteName("A4"), 69);
  EXPECT_EQ(parseNoteName("C#3"), 49);
  EXPECT_THROW(parseNoteName("C"), std::invalid_argument);
}

}  // namespace
}  // namespace compose
