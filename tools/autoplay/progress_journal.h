// The kill test's journal and its check. The driver writes a "begin" line before each change it
// makes through the game's classes (the entries and the values it will leave) and an "ack" line
// once the change has returned; after a SIGKILL the parent replays the journal against the
// store: every acknowledged value must be there, and the one change in flight must be found
// whole or not at all. A change may name entries whose values it cannot know ("any": a song
// played by the game), which are not held to a value until a later change states them.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class PreferenceStore;
}  // namespace engine

namespace game::autoplay {

enum class ValueKind { INT, FLOAT, TEXT, ANY };

struct JournalItem {
  ValueKind kind = ValueKind::INT;
  std::string key;    ///< no spaces, no '='
  std::string value;  ///< as valueText() writes it; empty for ANY
  bool operator==(const JournalItem&) const = default;
};

struct JournalRecord {
  long long seq = 0;
  std::vector<JournalItem> items;
  bool acknowledged = false;
};

/// The text of an int or a float as the journal and the check compare it (floats round-trip).
std::string valueText(int value);
std::string valueText(float value);

/// "B <seq> <kind>:<key>=<value> ...\n" and "A <seq>\n".
std::string beginLine(long long seq, const std::vector<JournalItem>& items);
std::string ackLine(long long seq);
/// The records of a journal in order; a torn last line (no newline) is dropped, as a line the
/// driver never finished writing.
std::vector<JournalRecord> parseJournal(std::string_view text);

struct Verdict {
  int checked = 0;            ///< entries compared with the store
  int lostWrites = 0;         ///< acknowledged values not found
  int halfWritten = 0;        ///< changes in flight found partly applied
  int unacknowledged = 0;     ///< changes begun but not acknowledged (one at most is expected)
  bool inFlightGame = false;  ///< the change in flight was a game (it names "any" entries)
  std::vector<std::string> problems;  ///< one line per lost or half-written change
};

/// What the store must hold, carried from one killed run to the next.
class ProgressLedger {
 public:
  /// Checks `records` (one run's journal) against `store`, then takes the store's values of
  /// every entry it follows as the known state for the next run.
  Verdict check(const std::vector<JournalRecord>& records, const engine::PreferenceStore& store);
  std::size_t followed() const { return known_.size(); }

 private:
  std::map<std::string, JournalItem> known_;
};

/// The store's value of `item`'s entry as text, "<missing>" when there is none.
std::string storedText(const engine::PreferenceStore& store, const JournalItem& item);

}  // namespace game::autoplay
