/*
 * Writes and reads the journal's lines and checks a store against what they promise. A change is a
 * B line with its entries, followed by an A line with the same number once it is acknowledged;
 * parseJournal() pairs the two and check() folds the acknowledged changes into the known values.
 * The store must hold those values, except that a change in flight may have left its entries all
 * old or all new. The stored values then become the baseline of the next check, so one ledger must
 * see the runs in order.
 */
#include "tools/autoplay/progress_journal.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <optional>
#include <sstream>

#include "engine/storage/preference_store.h"

namespace game::autoplay {
namespace {

constexpr char MISSING[] = "<missing>";
// Indexed by ValueKind when writing and searched when reading, so the letters must stand in the
// enum's order.
constexpr char KINDS[] = "ifs*";

std::optional<JournalItem> parseItem(const std::string& word) {
  const std::size_t equals = word.find('=');
  if (word.size() < 3 || word[1] != ':' || equals == std::string::npos)
    return std::nullopt;
  const char* kind = std::strchr(KINDS, word[0]);
  // strchr also matches the terminating null, so a word starting with a null byte would otherwise
  // get a kind past the last letter.
  if (!kind || !*kind)
    return std::nullopt;
  // The first '=' ends the key, so a value may contain more of them but a key may not.
  return JournalItem{static_cast<ValueKind>(kind - KINDS), word.substr(2, equals - 2),
                     word.substr(equals + 1)};
}

// The verdict on one entry the change in flight writes: stored as before, as the change
// leaves it, or neither (lost).
enum class Outcome { OLD, NEW, BOTH, NEITHER };

Outcome compare(const std::string& stored, const std::string& before, const std::string& after) {
  const bool old = stored == before;
  const bool now = stored == after;
  // BOTH means the change writes the value already there, which cannot show whether it was stored.
  return old && now ? Outcome::BOTH : old ? Outcome::OLD : now ? Outcome::NEW : Outcome::NEITHER;
}

}  // namespace

std::string valueText(int value) {
  return std::to_string(value);
}

std::string valueText(float value) {
  char text[32];
  // Nine significant digits identify a float exactly, so comparing texts is as strict as comparing
  // the values.
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  return text;
}

std::string beginLine(long long seq, const std::vector<JournalItem>& items) {
  std::string line = "B " + std::to_string(seq);
  for (const JournalItem& item : items)
    line +=
        std::string(" ") + KINDS[static_cast<int>(item.kind)] + ":" + item.key + "=" + item.value;
  return line + "\n";
}

std::string ackLine(long long seq) {
  return "A " + std::to_string(seq) + "\n";
}

std::vector<JournalRecord> parseJournal(std::string_view text) {
  std::vector<JournalRecord> records;
  // Drops a last line without its newline. With no newline at all, rfind gives npos, and npos + 1
  // wraps to 0, so nothing is read.
  std::istringstream lines{std::string(text.substr(0, text.rfind('\n') + 1))};
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string tag;
    long long seq = 0;
    if (!(words >> tag >> seq))
      continue;
    // Changes are journaled one at a time, so an acknowledgement can only belong to the latest
    // record.
    if (tag == "A" && !records.empty() && records.back().seq == seq) {
      records.back().acknowledged = true;
    } else if (tag == "B") {
      JournalRecord record{seq, {}, false};
      for (std::string word; words >> word;)
        if (auto item = parseItem(word))
          record.items.push_back(*item);
      records.push_back(record);
    }
  }
  return records;
}

std::string storedText(const engine::PreferenceStore& store, const JournalItem& item) {
  if (!store.hasKey(item.key))
    return MISSING;
  switch (item.kind) {
    case ValueKind::INT:
      return valueText(store.getInt(item.key, INT_MIN));
    case ValueKind::FLOAT:
      return valueText(store.getFloat(item.key, -1));
    case ValueKind::TEXT:
      return store.getString(item.key, MISSING);
    case ValueKind::ANY:
      break;
  }
  return MISSING;
}

Verdict ProgressLedger::check(const std::vector<JournalRecord>& records,
                              const engine::PreferenceStore& store) {
  Verdict verdict;
  const JournalRecord* inFlight = nullptr;
  for (const JournalRecord& record : records) {
    if (!record.acknowledged) {
      ++verdict.unacknowledged;
      inFlight = &record;
      continue;
    }
    for (const JournalItem& item : record.items) {
      // The play of a song may change these entries to values not known beforehand, so the old
      // ones are no longer demanded until a later record states them.
      if (item.kind == ValueKind::ANY)
        known_.erase(item.key);
      else
        known_[item.key] = item;
    }
  }
  std::map<std::string, JournalItem> pending;
  if (inFlight)
    for (const JournalItem& item : inFlight->items) {
      pending[item.key] = item;
      verdict.inFlightGame = verdict.inFlightGame || item.kind == ValueKind::ANY;
    }

  int olds = 0;
  int news = 0;
  auto lost = [&](const std::string& key, const std::string& stored, const std::string& wanted) {
    ++verdict.lostWrites;
    verdict.problems.push_back(key + ": stored " + stored + ", acknowledged " + wanted);
  };
  for (const auto& [key, item] : known_) {
    const std::string stored = storedText(store, item);
    ++verdict.checked;
    const auto next = pending.find(key);
    if (next == pending.end()) {
      if (stored != item.value)
        lost(key, stored, item.value);
      continue;
    }
    if (next->second.kind == ValueKind::ANY)
      continue;
    switch (compare(stored, item.value, next->second.value)) {
      case Outcome::OLD:
        ++olds;
        break;
      case Outcome::NEW:
        ++news;
        break;
      case Outcome::BOTH:
        break;
      case Outcome::NEITHER:
        lost(key, stored, item.value + " (or " + next->second.value + ")");
    }
  }
  // Entries the change in flight writes for the first time.
  for (const auto& [key, item] : pending) {
    // Entries already known were judged in the loop above.
    if (item.kind == ValueKind::ANY || known_.count(key))
      continue;
    ++verdict.checked;
    // An entry never known before counts as old while it is absent from the store.
    const Outcome outcome = compare(storedText(store, item), MISSING, item.value);
    olds += outcome == Outcome::OLD;
    news += outcome == Outcome::NEW;
    if (outcome == Outcome::NEITHER)
      lost(key, storedText(store, item), "nothing (or " + item.value + ")");
  }
  // If a change takes diamonds from 35 to 30 and an unlock from 0 to 1, finding 30 and 0 gives one
  // new and one old entry: half written.
  if (olds > 0 && news > 0) {
    ++verdict.halfWritten;
    verdict.problems.push_back("change " + std::to_string(inFlight->seq) +
                               " half written: " + std::to_string(news) + " entries new, " +
                               std::to_string(olds) + " as before");
  }

  // What the store holds now is what the next run must keep.
  for (const auto& [key, item] : pending)
    if (item.kind != ValueKind::ANY)
      known_[key] = item;
  // Must come after the checks, since it overwrites the expected values. A lost write is thus
  // reported once and not again in the next run.
  for (auto& [key, item] : known_)
    item.value = storedText(store, item);
  return verdict;
}

}  // namespace game::autoplay
