#include "tools/autoplay/crash_child.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/storage/preference_store.h"
#include "engine/storage/sqlite_preference_store.h"
#include "game/gameplay/constants.h"
#include "game/gameplay/score.h"
#include "game/progress/settings/user_settings.h"
#include "game/progress/user_data.h"
#include "tools/autoplay/autoplay.h"
#include "tools/autoplay/progress_journal.h"

namespace game::autoplay {
namespace {

// Changes recorded between two songs.
constexpr int CHANGES_PER_SONG = 6000;
// Changes are numbered from run × this, so no value repeats across runs.
constexpr long long SEQ_PER_RUN = 1000000;
constexpr float ACCURACY_STEPS = 1 << 20;  // accuracies k / 2^20 are exact floats

JournalItem intItem(const std::string& key, int value) {
  return {ValueKind::INT, key, valueText(value)};
}

class Recorder {
 public:
  Recorder(int journal, long long firstSeq, unsigned seed)
      : journal_(journal), seq_(firstSeq), random_(seed) {}

  // Journals `items`, makes the change, and acknowledges it once it has returned with the store
  // saving. False when the store stopped saving.
  bool change(const std::vector<JournalItem>& items, const std::function<void()>& make) {
    const long long seq = seq_++;
    write(beginLine(seq, items));
    make();
    if (!engine::prefs().saving())
      return false;
    write(ackLine(seq));
    return true;
  }

  long long next() const { return seq_; }
  unsigned roll(unsigned below) {
    return std::uniform_int_distribution<unsigned>(0, below - 1)(random_);
  }

 private:
  // One write() per line: a kill leaves a line whole or absent (or torn at the end, dropped).
  void write(const std::string& line) {
    if (::write(journal_, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
      std::perror("journal");
  }

  int journal_;
  long long seq_;
  std::mt19937 random_;
};

std::vector<std::string> recordedSongs() {
  std::vector<std::string> songs;
  for (const std::string& id : catalogueSongIds())
    if (id != Constants::SHORT_SONG_1 && id != Constants::SHORT_SONG_2 &&
        id != Constants::SHORT_SONG_3)
      songs.push_back(id);
  return songs;
}

bool recordBest(Recorder& r, const std::string& song) {
  const long long seq = r.next();
  const Score score(
      static_cast<int>(seq % 4),
      static_cast<float>(seq % static_cast<long long>(ACCURACY_STEPS)) / ACCURACY_STEPS);
  return r.change(
      {intItem(Constants::BEST_HEART_FOR_LEVEL_X + song, score.hearts),
       {ValueKind::FLOAT, Constants::BEST_ACCURACY_FOR_LEVEL_X + song, valueText(score.accuracy)}},
      [&] { UserData::setBestForLevel(score, song); });
}

// A purchase changes two entries together: the song is locked again first (the driver's own
// write) and the diamonds topped up, so that every purchase changes both.
bool recordPurchase(Recorder& r, const std::string& song) {
  const std::string unlockKey = Constants::SONG_UNLOCKED_FOR_X + song;
  const int cost = 1 + static_cast<int>(r.roll(97));
  const int balance = UserData::getCurrentDiamondCount();
  return r.change({intItem(unlockKey, 0)}, [&] { engine::prefs().setInt(unlockKey, 0); }) &&
         r.change({intItem(Constants::DIAMONDS_COUNT, balance + cost)},
                  [&] { UserData::addDiamonds(cost); }) &&
         r.change({intItem(Constants::DIAMONDS_COUNT, balance), intItem(unlockKey, 1)},
                  [&] { UserData::spendDiamondsToUnlock(cost, unlockKey); });
}

bool recordSetting(Recorder& r) {
  if (r.roll(2) == 0) {
    const float latency = static_cast<float>(r.roll(500));
    return r.change({{ValueKind::FLOAT, Constants::SETTINGS_LATENCY, valueText(latency)}},
                    [&] { UserSettings::setAudioLatency(latency); });
  }
  return r.change({intItem(Constants::SETTINGS_RUMBLE, UserSettings::rumble ? 0 : 1)},
                  [] { UserSettings::toggleUserSetting("rumble"); });
}

// The entries a game of `song` writes, with their kinds.
std::vector<JournalItem> entriesOfAGame(const std::string& song) {
  return {{ValueKind::INT, Constants::DIAMONDS_COUNT, ""},
          {ValueKind::INT, Constants::BEST_HEART_FOR_LEVEL_X + song, ""},
          {ValueKind::FLOAT, Constants::BEST_ACCURACY_FOR_LEVEL_X + song, ""},
          {ValueKind::INT, Constants::PLAY_COUNT_FOR_LEVEL_X + song, ""},
          {ValueKind::INT, Constants::SETTINGS_CURRENT_NUMBER_OF_HEARTS, ""},
          {ValueKind::INT, Constants::LAST_DATE_PLAYED, ""},
          {ValueKind::TEXT, Constants::LAST_PLAYED_LEVEL, ""}};
}

// A song played by the game writes what it writes: those entries are unknown while it plays,
// then stated as the store holds them.
bool playSong(Recorder& r, Autoplay& autoplay, const std::string& song) {
  std::vector<JournalItem> any = entriesOfAGame(song);
  std::vector<JournalItem> stated = any;
  for (JournalItem& item : any)
    item.kind = ValueKind::ANY;
  if (!r.change(any, [&] { autoplay.play(song); }))
    return false;
  for (JournalItem& item : stated)
    item.value = storedText(engine::prefs(), item);
  return r.change(stated, [] {});
}

}  // namespace

int runCrashChild(const std::filesystem::path& folder, int run) {
  Autoplay autoplay(
      {.player = {
           .timingSpread = 0.05, .missRate = 0.02, .seed = static_cast<std::uint64_t>(run + 1)}});
  engine::setPreferenceStore(engine::openSqlitePreferenceStore(folder / STORE_FILE));
  const int journal = open((folder / JOURNAL_FILE).c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (journal < 0 || !engine::prefs().saving()) {
    std::fprintf(stderr, "autoplay_crash_test: cannot use the store or the journal in %s\n",
                 folder.c_str());
    return 3;
  }
  UserSettings::initialize();
  const std::vector<std::string> songs = recordedSongs();
  const std::vector<std::string> shortSongs = shortSongIds();
  Recorder r(journal, static_cast<long long>(run) * SEQ_PER_RUN, static_cast<unsigned>(run));
  for (bool saving = true; saving;) {
    for (int i = 0; i < CHANGES_PER_SONG && saving; ++i) {
      const std::string& song = songs[r.roll(static_cast<unsigned>(songs.size()))];
      switch (r.roll(3)) {
        case 0:
          saving = recordBest(r, song);
          break;
        case 1:
          saving = recordPurchase(r, song);
          break;
        default:
          saving = recordSetting(r);
      }
    }
    saving = saving && playSong(r, autoplay, shortSongs[r.roll(3)]);
  }
  std::fprintf(stderr, "autoplay_crash_test: the store stopped saving\n");
  return 3;
}

}  // namespace game::autoplay
