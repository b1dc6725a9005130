// The key-value (localStorage) preference store: the shared contract on a fake backend,
// reloading what was written, and a backend that is full or disabled.
#include <map>
#include <vector>

#include "engine/core/log.h"
#include "engine/storage/key_value_preference_store.h"
#include "tests/engine/storage/preference_store_contract.h"

namespace engine {
namespace {

// Stands in for localStorage: a shared map, and a switch that makes writes fail.
struct FakeStorage {
  std::map<std::string, std::string> entries;
  // Only set() fails while this is on; loading and removing still work, as in a storage that has
  // run out of room.
  bool full = false;
  // Here loading, setting and removing all fail, so a store cannot even learn what was saved.
  bool disabled = false;
};

// The backend keeps no data of its own. A second backend on the same FakeStorage therefore sees
// what the first one wrote, which is how these tests play a page reload. The storage must outlive
// each backend built on it.
class FakeBackend : public KeyValueBackend {
 public:
  explicit FakeBackend(FakeStorage& s) : s_(s) {}
  std::optional<std::map<std::string, std::string>> loadAll(std::string_view prefix) override {
    // No value means the storage could not be read, which is different from an empty map, where
    // nothing has been saved yet.
    if (s_.disabled)
      return std::nullopt;
    std::map<std::string, std::string> out;
    for (const auto& [k, v] : s_.entries) {
      // rfind with position 0 can match only at the start, so this is a starts-with test and a
      // prefix further along the key does not count.
      if (k.rfind(prefix, 0) == 0)
        out[k] = v;
    }
    return out;
  }
  bool set(std::string_view key, std::string_view value) override {
    if (s_.full || s_.disabled)
      return false;
    // localStorage is reached through C strings: nothing after a NUL arrives.
    s_.entries[std::string(key)] = value.substr(0, value.find('\0'));
    return true;
  }
  bool remove(std::string_view key) override {
    if (s_.disabled)
      return false;
    // Erasing a key that is not there does nothing and still counts as success.
    s_.entries.erase(std::string(key));
    return true;
  }

 private:
  FakeStorage& s_;
};

// The store returned by the lambda below refers to this object after the lambda has ended, so it
// cannot be a local there.
FakeStorage sharedStorage;

INSTANTIATE_TEST_SUITE_P(KeyValue, PreferenceStoreTest,
                         ::testing::Values(Backend{"keyvalue",
                                                   [](const fs::path&) {
                                                     // Emptied on each open, so that no contract test
                                                     // sees entries left by the one before.
                                                     sharedStorage = {};
                                                     return makeKeyValuePreferenceStore(
                                                         std::make_unique<FakeBackend>(
                                                             sharedStorage));
                                                   }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeyValuePreferenceStoreTest, WhatWasWrittenIsThereAfterAReload) {
  FakeStorage storage;
  storage.entries["other.app"] = "i:1";         // another page's key: left alone
  storage.entries["flickbeat.broken"] = "x:?";  // unreadable: ignored with a line
  {
    // The inner scope destroys this store before the second is made, so the values read below can
    // only come from storage.
    auto store = makeKeyValuePreferenceStore(std::make_unique<FakeBackend>(storage));
    store->setInt("hearts", 9);
    store->setFloat("settings_latency", 0.1f);
    store->setString("tier", "TIER_2:é");
  }
  // The stored form is the "flickbeat." prefix on the key and a type mark before the value, here
  // "i:" for an int. Changing it would leave existing saves unreadable.
  EXPECT_EQ(storage.entries.at("flickbeat.hearts"), "i:9");
  // Started after the first store, which met the same broken entry, so the line found below
  // belongs to the second load.
  LogCapture capture;
  auto store = makeKeyValuePreferenceStore(std::make_unique<FakeBackend>(storage));
  EXPECT_EQ(store->getInt("hearts", 0), 9);
  EXPECT_FLOAT_EQ(store->getFloat("settings_latency", 0), 0.1f);
  EXPECT_EQ(store->getString("tier", ""), "TIER_2:é");
  EXPECT_FALSE(store->hasKey("broken"));
  EXPECT_FALSE(store->hasKey("app"));
  EXPECT_TRUE(capture.contains("flickbeat.broken"));
  store->deleteAll();
  // The two left are "other.app", which lacks the prefix, and "flickbeat.broken", which the store
  // never took in as an entry.
  EXPECT_EQ(storage.entries.size(), 2u);  // only the game's readable keys went
}

TEST(KeyValuePreferenceStoreTest, AFullStorageIsLoggedOnceAndTheGameGoesOnInMemory) {
  FakeStorage storage;
  // Full from the start, so not one write reaches storage and the values read back below come from
  // memory.
  storage.full = true;
  LogCapture capture;
  auto store = makeKeyValuePreferenceStore(std::make_unique<FakeBackend>(storage));
  store->setInt("a", 1);
  store->setInt("b", 2);
  EXPECT_EQ(store->getInt("a", 0), 1);
  EXPECT_EQ(store->getInt("b", 0), 2);
  // Two writes failed but one line is logged, so a full storage does not flood the log on each
  // change.
  EXPECT_EQ(capture.count("keeps its preferences in memory"), 1);

  FakeStorage disabled;
  // This store cannot load either. The failed load and the failed write after it still give a
  // single line between them.
  disabled.disabled = true;
  LogCapture second;
  auto other = makeKeyValuePreferenceStore(std::make_unique<FakeBackend>(disabled));
  other->setString("k", "v");
  EXPECT_EQ(other->getString("k", ""), "v");
  EXPECT_EQ(second.count("keeps its preferences in memory"), 1);
}

TEST(KeyValuePreferenceStoreTest, TextsWithNulAndPercentComeBackWhole) {
  FakeStorage storage;
  // Explicit lengths keep the NUL bytes in the texts. The fake backend cuts values at a NUL, so
  // the store has to encode it, and the percent signs check that text resembling an escape is not
  // decoded by mistake.
  const std::vector<std::string> texts = {std::string("a\0b", 3), std::string("%0\0%%", 5), "100%",
                                          std::string(1, '\0')};
  {
    auto store = makeKeyValuePreferenceStore(std::make_unique<FakeBackend>(storage));
    for (std::size_t i = 0; i < texts.size(); ++i)
      store->setString("t" + std::to_string(i), texts[i]);
  }
  auto store = makeKeyValuePreferenceStore(std::make_unique<FakeBackend>(storage));
  // The default "?" is none of the texts, so a lost entry cannot pass as a match.
  for (std::size_t i = 0; i < texts.size(); ++i)
    EXPECT_EQ(store->getString("t" + std::to_string(i), "?"), texts[i]) << i;
}

TEST(KeyValuePreferenceStoreTest, StorageThatWasFullCatchesUpAndThePlayerIsToldOnce) {
  FakeStorage storage;
  int notices = 0;
  // The listener refers to a local variable and is registered outside this test, so it has to be
  // cleared before the test returns.
  setSavingStoppedListener([&notices](std::string_view) { ++notices; });
  auto store = makeKeyValuePreferenceStore(std::make_unique<FakeBackend>(storage));
  // Set after the store is open: loading went well and saving stops in the middle of play.
  storage.full = true;
  store->setInt("hearts", 5);
  store->setInt("diamonds", 9);
  EXPECT_FALSE(store->saving());
  storage.full = false;
  // This write succeeds and takes the two that failed along with it, which is why hearts and
  // diamonds are found in the reloaded store below.
  store->setInt("played", 1);
  EXPECT_TRUE(store->saving());
  EXPECT_EQ(notices, 1);
  setSavingStoppedListener(nullptr);
  // The first store is still alive here, so the pending values were written by the change above
  // and not when the store was closed.
  auto reloaded = makeKeyValuePreferenceStore(std::make_unique<FakeBackend>(storage));
  EXPECT_EQ(reloaded->getInt("hearts", 0), 5);
  EXPECT_EQ(reloaded->getInt("diamonds", 0), 9);
  EXPECT_EQ(reloaded->getInt("played", 0), 1);
}

}  // namespace
}  // namespace engine
