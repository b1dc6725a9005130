// The kill test's check: a journal of changes replayed against a store after a kill. Lost
// acknowledged values, half-written changes and values that are neither old nor new are found;
// a torn last line and a game's unknown entries are not held against the store.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/storage/preference_store.h"
#include "tools/autoplay/progress_journal.h"

namespace game::autoplay {
namespace {

JournalItem hearts(int value) {
  return {ValueKind::INT, "heartsfor_A", valueText(value)};
}
JournalItem accuracy(float value) {
  return {ValueKind::FLOAT, "accuracyfor_A", valueText(value)};
}

std::string both(long long seq, int h, float a, bool acknowledged) {
  return beginLine(seq, {hearts(h), accuracy(a)}) + (acknowledged ? ackLine(seq) : "");
}

struct Case {
  const char* name;
  std::string journal;
  int storedHearts;  ///< -1: the entry is missing
  float storedAccuracy;
  int lost;
  int half;
};

TEST(ProgressJournal, TheStoreIsHeldToWhatWasAcknowledged) {
  const std::string first = both(1, 2, 0.5f, true);
  const std::vector<Case> cases{
      {"acknowledgedAndStored", first, 2, 0.5f, 0, 0},
      {"acknowledgedButLost", first, -1, 0.5f, 1, 0},
      {"acknowledgedButOld", first + both(2, 3, 0.75f, true), 2, 0.5f, 2, 0},
      {"inFlightNotYetWritten", first + both(2, 3, 0.75f, false), 2, 0.5f, 0, 0},
      {"inFlightWritten", first + both(2, 3, 0.75f, false), 3, 0.75f, 0, 0},
      {"inFlightHalfWritten", first + both(2, 3, 0.75f, false), 3, 0.5f, 0, 1},
      {"inFlightNeitherOldNorNew", first + both(2, 3, 0.75f, false), 1, 0.5f, 1, 0},
      {"firstWriteInFlightHalfWritten", both(1, 2, 0.5f, false), 2, -1, 0, 1},
      {"tornLastLineIgnored", first + "B 2 i:heartsfor_A=3 f:accura", 2, 0.5f, 0, 0},
      {"unknownWhileAGamePlays", first + beginLine(2, {{ValueKind::ANY, "heartsfor_A", ""}}), 3,
       0.5f, 0, 0},
  };
  for (const Case& c : cases) {
    auto store = engine::makeMemoryPreferenceStore();
    if (c.storedHearts >= 0)
      store->setInt("heartsfor_A", c.storedHearts);
    if (c.storedAccuracy >= 0)
      store->setFloat("accuracyfor_A", c.storedAccuracy);
    ProgressLedger ledger;
    const Verdict verdict = ledger.check(parseJournal(c.journal), *store);
    EXPECT_EQ(verdict.lostWrites, c.lost) << c.name;
    EXPECT_EQ(verdict.halfWritten, c.half) << c.name;
  }
}

TEST(ProgressJournal, WhatTheStoreHoldsAfterAKillIsKeptByTheNextRun) {
  auto store = engine::makeMemoryPreferenceStore();
  ProgressLedger ledger;
  store->setInt("heartsfor_A", 3);
  store->setFloat("accuracyfor_A", 0.75f);
  // Killed while the change was in flight, found written: the next run must keep it.
  EXPECT_EQ(ledger.check(parseJournal(both(1, 3, 0.75f, false)), *store).lostWrites, 0);
  store->setInt("heartsfor_A", 2);
  const Verdict next = ledger.check({}, *store);
  EXPECT_EQ(next.lostWrites, 1);
  ASSERT_EQ(next.problems.size(), 1u);
  EXPECT_NE(next.problems.front().find("heartsfor_A: stored 2, acknowledged 3"), std::string::npos);
}

TEST(ProgressJournal, LinesReadBackAsWritten) {
  const std::vector<JournalItem> items{hearts(3),
                                       accuracy(0.1f),
                                       {ValueKind::TEXT, "lastPlayedLevel", "FirstFlick"},
                                       {ValueKind::ANY, "diamonds", ""}};
  const auto records = parseJournal(beginLine(7, items) + ackLine(7));
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records.front().seq, 7);
  EXPECT_TRUE(records.front().acknowledged);
  EXPECT_EQ(records.front().items, items);
}

}  // namespace
}  // namespace game::autoplay
