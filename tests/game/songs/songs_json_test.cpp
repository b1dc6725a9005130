// The field-name JSON mapping of catalogue and song files, and its writer.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/songs/songs_json.h"
#include "game/songs/songs_writer.h"

namespace game {
namespace {

// The path is taken relative to SONGS_FIXTURE_DIR. A file that cannot be opened gives an empty
// string here, with no failure reported.
std::string readFixture(const std::string& relative) {
  std::ifstream in(std::string(SONGS_FIXTURE_DIR) + "/" + relative);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The input mixes three situations: keys left out, a key the records do not have whose value is
// itself nested, and a timestamp of 5 that is present but must not reach the record.
TEST(SongsJson, AbsentKeysKeepDefaultsAndUnknownKeysAreIgnored) {
  JsonMapping<SongData> m = mapSongData(R"({"id": "x", "somethingNew": {"a": [1, 2]},
      "sections": [{"type": "loop", "motionControls": [{"type": "up", "timestamp": 5}]}]})");
  // ASSERT rather than EXPECT, because the next line dereferences value, which is only there to
  // read after a successful mapping.
  ASSERT_TRUE(m.ok()) << m.error;
  const SongData& d = *m.value;
  EXPECT_EQ(d.id, "x");
  EXPECT_EQ(d.fileName, "");
  EXPECT_EQ(d.gameStartBeatNumber, 0);
  EXPECT_FALSE(d.usesCustomBeatTrack);
  EXPECT_EQ(d.customBeatTrackBPM, 0.0f);
  ASSERT_EQ(d.sections.size(), 1u);
  EXPECT_EQ(d.sections[0].numberOfLoops, 0);
  ASSERT_EQ(d.sections[0].motionControls.size(), 1u);
  const MotionControl& mc = d.sections[0].motionControls[0];
  EXPECT_EQ(mc.type, "up");
  EXPECT_EQ(mc.beat, 0);
  EXPECT_EQ(mc.timestamp, -1.0f);  // never read from a file
}

// An empty object is a valid file and gives empty lists, unlike empty text, which
// FilesThatDoNotMap expects to fail as a parse error.
TEST(SongsJson, EmptyObjectMapsToDefaults) {
  JsonMapping<SongsConfig> c = mapSongsConfig("{}");
  ASSERT_TRUE(c.ok());
  EXPECT_TRUE(c.value->songTiers.empty());
  EXPECT_TRUE(c.value->genres.empty());
}

// A field the mapper forgot would keep its default and fail its check. The song's beat fields hold
// 1, 2, 3 and 4 in turn, so two of them swapped in the mapping would show as well.
TEST(SongsJson, EveryFieldOfEveryRecordIsRead) {
  JsonMapping<SongsConfig> c = mapSongsConfig(R"({"genres": ["pop", "rock"], "songTiers": [
      {"id": "TIER_2", "tutorialId": "tchic", "tutorialFullName": "FLICK BACK",
       "tutorialMotionControl": "tchic", "numberOfHeartsToAdvance": 9, "songIds": ["a", "b"]}]})");
  ASSERT_TRUE(c.ok()) << c.error;
  EXPECT_EQ(c.value->genres, (std::vector<std::string>{"pop", "rock"}));
  // at(0) throws on an empty list, so a lost tier becomes a test failure instead of a read out of
  // bounds.
  const SongTier& t = c.value->songTiers.at(0);
  EXPECT_EQ(t.id, "TIER_2");
  EXPECT_EQ(t.tutorialId, "tchic");
  EXPECT_EQ(t.tutorialFullName, "FLICK BACK");
  EXPECT_EQ(t.tutorialMotionControl, "tchic");
  EXPECT_EQ(t.numberOfHeartsToAdvance, 9);
  EXPECT_EQ(t.songIds, (std::vector<std::string>{"a", "b"}));

  JsonMapping<SongData> s = mapSongData(R"({"id": "s", "fileName": "f", "songName": "S",
      "artist": "A", "genre": "g", "gameStartBeatNumber": 1, "lastSectionBeatNumber": 2,
      "endOfSongBeatNumber": 3, "usesCustomBeatTrack": true, "customBeatTrackNumberOfBeats": 4,
      "customBeatTrackStartTime": 0.5, "customBeatTrackBPM": 120.5, "unlockWithAd": true,
      "unlockWithDiamonds": 30, "sections": [{"type": "scripted", "beatNumberStart": 16,
      "numberOfBeats": 8, "difficulty": 2, "numberOfLoops": 3, "motionControls": [
      {"beat": 2, "half": true, "part": 1, "offset": 0.25, "length": 6, "type": "up"}]}]})");
  ASSERT_TRUE(s.ok()) << s.error;
  const SongData& d = *s.value;
  EXPECT_EQ(d.fileName, "f");
  EXPECT_EQ(d.songName, "S");
  EXPECT_EQ(d.artist, "A");
  EXPECT_EQ(d.genre, "g");
  EXPECT_EQ(d.gameStartBeatNumber, 1);
  EXPECT_EQ(d.lastSectionBeatNumber, 2);
  EXPECT_EQ(d.endOfSongBeatNumber, 3);
  EXPECT_TRUE(d.usesCustomBeatTrack);
  EXPECT_EQ(d.customBeatTrackNumberOfBeats, 4);
  // 0.5, 120.5 and 0.25 are exact in binary, so these floats can be compared without a tolerance.
  EXPECT_EQ(d.customBeatTrackStartTime, 0.5f);
  EXPECT_EQ(d.customBeatTrackBPM, 120.5f);
  EXPECT_TRUE(d.unlockWithAd);
  EXPECT_EQ(d.unlockWithDiamonds, 30);
  const SongSection& sec = d.sections.at(0);
  EXPECT_EQ(sec.type, "scripted");
  EXPECT_EQ(sec.beatNumberStart, 16);
  EXPECT_EQ(sec.numberOfBeats, 8);
  EXPECT_EQ(sec.difficulty, 2);
  EXPECT_EQ(sec.numberOfLoops, 3);
  const MotionControl& mc = sec.motionControls.at(0);
  EXPECT_EQ(mc.beat, 2);
  EXPECT_TRUE(mc.half);
  EXPECT_EQ(mc.part, 1);
  EXPECT_EQ(mc.offset, 0.25f);
  EXPECT_EQ(mc.length, 6);
  EXPECT_EQ(mc.type, "up");
}

// One text that must be refused. The name only labels failure messages, and reasonContains is
// matched as a substring, so the rest of the error wording is free to change.
struct BadCase {
  const char* name;
  std::string text;
  const char* reasonContains;
};

TEST(SongsJson, FilesThatDoNotMapNameTheReason) {
  // The integer cases sit one step outside the 32-bit range: 2147483648 is the largest int plus
  // one, and -2147483649 is the smallest minus one. 1e300 fits a double but not a float, whose
  // limit is about 3.4e38. The nested cases also pin the path in the message, with list indexes
  // counted from zero.
  const std::vector<BadCase> cases = {
      {"wrong type", R"({"songName": 5})", "songName: expected text"},
      {"nested wrong type", R"({"sections": [{"motionControls": [{"beat": "one"}]}]})",
       "sections[0].motionControls[0].beat: expected a number"},
      {"bool as number", R"({"usesCustomBeatTrack": 1})", "usesCustomBeatTrack: expected true"},
      {"text as list", R"({"sections": "scripted"})", "sections: expected an array"},
      {"integer above 32 bits", R"({"gameStartBeatNumber": 2147483648})", "32-bit"},
      {"integer below 32 bits", R"({"gameStartBeatNumber": -2147483649})", "32-bit"},
      {"huge integer", R"({"unlockWithDiamonds": 99999999999999999999999})", "32-bit"},
      {"huge float", R"({"customBeatTrackBPM": 1e300})", "float range"},
      {"not JSON", R"({"id": "x", )", "parse_error"},
      {"root array", R"([{"id": "x"}])", "(root): expected an object"},
      {"root text", R"("hello")", "(root): expected an object"},
      {"empty", "", "parse_error"},
      {"element of wrong kind", R"({"sections": [3]})", "sections[0]: expected an object"},
  };
  for (const BadCase& c : cases) {
    JsonMapping<SongData> m = mapSongData(c.text);
    // EXPECT keeps the loop going, so one run reports every case that went wrong, each by its
    // name.
    EXPECT_FALSE(m.ok()) << c.name;
    EXPECT_NE(m.error.find(c.reasonContains), std::string::npos) << c.name << ": " << m.error;
  }
  // Catalogue files follow the same rule: the reason carries the full path down to the list
  // element at fault.
  JsonMapping<SongsConfig> cfg = mapSongsConfig(R"({"songTiers": [{"songIds": [1]}]})");
  EXPECT_FALSE(cfg.ok());
  EXPECT_NE(cfg.error.find("songTiers[0].songIds[0]: expected text"), std::string::npos)
      << cfg.error;
}

// These are the accepted neighbours of the refused cases: both ends of the 32-bit range are
// allowed, and -3.4e38 is still just inside the float range.
TEST(SongsJson, EdgeValuesThatDoMap) {
  JsonMapping<SongData> m = mapSongData(R"({"gameStartBeatNumber": 2147483647,
      "lastSectionBeatNumber": -2147483648, "endOfSongBeatNumber": 3.7,
      "customBeatTrackStartTime": -3.4e38, "artist": null, "sections": [null]})");
  ASSERT_TRUE(m.ok()) << m.error;
  EXPECT_EQ(m.value->gameStartBeatNumber, 2147483647);
  // 2147483648 does not fit an int, so the literal has a wider signed type. The field is widened
  // for the comparison, which stays exact.
  EXPECT_EQ(m.value->lastSectionBeatNumber, -2147483648);
  EXPECT_EQ(m.value->endOfSongBeatNumber, 3);  // truncated, like nlohmann
  EXPECT_EQ(m.value->artist, "");              // null keeps the default
  ASSERT_EQ(m.value->sections.size(), 1u);     // a null element is a default element
  EXPECT_EQ(m.value->sections[0].type, "");
}

// The limit counts the outer object too: 63 brackets plus the object make 64 levels and pass,
// while 64 brackets make 65 and fail. The brackets sit under an unknown key, which shows that
// ignored values are held to the limit as well.
TEST(SongsJson, DeepNestingFailsWithoutExhaustingTheStack) {
  for (int depth : {63, 64, 200, 100000}) {
    const std::string text =
        R"({"unknown": )" + std::string(depth, '[') + std::string(depth, ']') + "}";
    JsonMapping<SongData> m = mapSongData(text);
    if (depth < 64) {
      EXPECT_TRUE(m.ok()) << depth << ": " << m.error;
    } else {
      EXPECT_FALSE(m.ok()) << depth;
      EXPECT_NE(m.error.find("nesting deeper than 64"), std::string::npos) << m.error;
    }
  }
  EXPECT_FALSE(mapSongData(readFixture("hostile/Songs/DeepNesting.json")).ok());
}

TEST(SongsJson, OversizedTextIsRefused) {
  // The id alone fills MAX_JSON_BYTES and the 10 characters around it push the text over the
  // limit. It is well-formed JSON, so only its size can make it fail.
  std::string text = R"({"id": ")" + std::string(MAX_JSON_BYTES, 'a') + R"("})";
  JsonMapping<SongData> m = mapSongData(text);
  EXPECT_FALSE(m.ok());
  EXPECT_NE(m.error.find("larger than"), std::string::npos);
}

// A song with values that are awkward to write: quotes and a line break that need escaping, a
// letter outside ASCII, a negative price and floats with no exact binary form. Both the round trip
// and the file test use it, and each call builds an equal song.
SongData sampleSong() {
  SongData d;
  d.id = "FirstFlick";
  d.fileName = "FirstFlick";
  d.songName = "First \"Flick\"\n";
  d.artist = "Flickbeat é";
  d.genre = "electro";
  d.gameStartBeatNumber = 4;
  d.lastSectionBeatNumber = 64;
  d.endOfSongBeatNumber = 80;
  d.usesCustomBeatTrack = true;
  d.customBeatTrackNumberOfBeats = 96;
  d.customBeatTrackStartTime = 0.1f;
  d.customBeatTrackBPM = 123.456f;
  d.unlockWithAd = true;
  d.unlockWithDiamonds = -2;
  SongSection scripted;
  scripted.type = SongSection::TYPE_SCRIPTED;
  scripted.beatNumberStart = 16;
  scripted.numberOfBeats = 8;
  scripted.difficulty = 1;
  MotionControl up(2, "up", true, 1);
  up.offset = -0.3f;
  up.length = 4;
  up.timestamp = 77;  // never written
  scripted.motionControls = {MotionControl(0, "poum", false, 0), up};
  // The loop section leaves its beat numbers and difficulty untouched, so defaults have to survive
  // the round trip next to values that were set.
  SongSection loop;
  loop.type = SongSection::TYPE_LOOP;
  loop.numberOfLoops = 3;
  loop.motionControls = {MotionControl(0, "tchic", false, 0), MotionControl(0, "none", false, 0)};
  d.sections = {scripted, loop};
  return d;
}

// Compares field by field, so a failure points at the field that differs. Timestamps are left out
// on purpose, since a file never carries them. An ASSERT in here ends only this helper, and the
// calling test carries on.
void expectSame(const SongData& a, const SongData& b) {
  EXPECT_EQ(a.id, b.id);
  EXPECT_EQ(a.fileName, b.fileName);
  EXPECT_EQ(a.songName, b.songName);
  EXPECT_EQ(a.artist, b.artist);
  EXPECT_EQ(a.genre, b.genre);
  EXPECT_EQ(a.gameStartBeatNumber, b.gameStartBeatNumber);
  EXPECT_EQ(a.lastSectionBeatNumber, b.lastSectionBeatNumber);
  EXPECT_EQ(a.endOfSongBeatNumber, b.endOfSongBeatNumber);
  EXPECT_EQ(a.usesCustomBeatTrack, b.usesCustomBeatTrack);
  EXPECT_EQ(a.customBeatTrackNumberOfBeats, b.customBeatTrackNumberOfBeats);
  EXPECT_EQ(a.customBeatTrackStartTime, b.customBeatTrackStartTime);
  EXPECT_EQ(a.customBeatTrackBPM, b.customBeatTrackBPM);
  EXPECT_EQ(a.unlockWithAd, b.unlockWithAd);
  EXPECT_EQ(a.unlockWithDiamonds, b.unlockWithDiamonds);
  // The sizes are asserted first because the loop indexes both lists with the same i.
  ASSERT_EQ(a.sections.size(), b.sections.size());
  for (std::size_t i = 0; i < a.sections.size(); ++i) {
    const SongSection& x = a.sections[i];
    const SongSection& y = b.sections[i];
    EXPECT_EQ(x.type, y.type);
    EXPECT_EQ(x.beatNumberStart, y.beatNumberStart);
    EXPECT_EQ(x.numberOfBeats, y.numberOfBeats);
    EXPECT_EQ(x.difficulty, y.difficulty);
    EXPECT_EQ(x.numberOfLoops, y.numberOfLoops);
    ASSERT_EQ(x.motionControls.size(), y.motionControls.size());
    for (std::size_t k = 0; k < x.motionControls.size(); ++k) {
      EXPECT_TRUE(x.motionControls[k].equals(y.motionControls[k]));
      // Offset and length are checked on their own, so the result does not depend on whether
      // equals looks at them.
      EXPECT_EQ(x.motionControls[k].offset, y.motionControls[k].offset);
      EXPECT_EQ(x.motionControls[k].length, y.motionControls[k].length);
    }
  }
}

TEST(SongsWriter, SongFilesRoundTrip) {
  const SongData song = sampleSong();
  // The indent may change only the layout, so each setting must give back the same song.
  for (int indent : {-1, 0, 2}) {
    const std::string text = writeSongData(song, indent);
    JsonMapping<SongData> back = mapSongData(text);
    ASSERT_TRUE(back.ok()) << back.error << "\n" << text;
    expectSame(*back.value, song);
    // The sample sets 77 on this movement. Getting -1 back shows that the value was neither
    // written nor read.
    EXPECT_EQ(back.value->sections[0].motionControls[1].timestamp, -1.0f);
    EXPECT_EQ(text.find("timestamp"), std::string::npos);
    // Writing what was just read must reproduce the same text, so loading and saving a file again
    // causes no changes in it.
    EXPECT_EQ(writeSongData(*back.value, indent), text);  // stable
  }
  const std::string text = writeSongData(song);
  // Widened to double, 0.1f would print as 0.10000000149011612. The writer has to use the short
  // form that still reads back as the same float.
  EXPECT_NE(text.find("\"customBeatTrackStartTime\": 0.1,"), std::string::npos) << text;
  // find gives npos, the largest value, when the text is absent, so a missing id fails this check
  // too.
  EXPECT_LT(text.find("\"id\""), text.find("\"fileName\""));  // field order
}

TEST(SongsWriter, CataloguesRoundTrip) {
  SongsConfig config;
  config.genres = {"electro"};
  SongTier tier;
  tier.id = "TIER_1";
  tier.tutorialId = "poum";
  tier.tutorialFullName = "FLICK FORWARD";
  tier.tutorialMotionControl = "poum";
  tier.numberOfHeartsToAdvance = 6;
  tier.songIds = {"FirstFlick", "Second"};
  // The second tier is all defaults. It must come back as an element of its own and not be
  // dropped, hence the size of 2 below.
  config.songTiers = {tier, SongTier{}};
  JsonMapping<SongsConfig> back = mapSongsConfig(writeSongsConfig(config));
  ASSERT_TRUE(back.ok()) << back.error;
  EXPECT_EQ(back.value->genres, config.genres);
  ASSERT_EQ(back.value->songTiers.size(), 2u);
  const SongTier& t = back.value->songTiers[0];
  EXPECT_EQ(t.id, tier.id);
  EXPECT_EQ(t.tutorialId, tier.tutorialId);
  EXPECT_EQ(t.tutorialFullName, tier.tutorialFullName);
  EXPECT_EQ(t.tutorialMotionControl, tier.tutorialMotionControl);
  EXPECT_EQ(t.numberOfHeartsToAdvance, 6);
  EXPECT_EQ(t.songIds, tier.songIds);
}

// The process id in the directory name keeps test processes running at the same time apart. The
// directory is removed first as well, in case an earlier run with the same id left it behind.
TEST(SongsWriter, WritesFilesAndReportsFailures) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("flickbeat_writer_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::string error;
  // Neither the directory nor its Songs folder exists at this point, so success also shows that
  // the writer creates missing parent folders.
  ASSERT_TRUE(writeSongDataFile(dir / "Songs" / "FirstFlick.json", sampleSong(), &error)) << error;
  std::ifstream in(dir / "Songs" / "FirstFlick.json");
  std::stringstream s;
  s << in.rdbuf();
  // The file must hold exactly the text writeSongData gives with its default indent, with nothing
  // added around it.
  EXPECT_EQ(s.str(), writeSongData(sampleSong()));
  ASSERT_TRUE(writeSongsConfigFile(dir / "Songs" / "SongsConfig.json", SongsConfig{}, &error));

  // A path below a regular file cannot be created.
  EXPECT_FALSE(
      writeSongDataFile(dir / "Songs" / "FirstFlick.json" / "x.json", sampleSong(), &error));
  EXPECT_FALSE(error.empty());
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace game
