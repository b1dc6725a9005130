// The shared contract's test; each program instantiates it with its backends.
#include "tests/engine/storage/preference_store_contract.h"

#include <limits>

#include "engine/core/log.h"

namespace engine {

TEST_P(PreferenceStoreTest, EntriesRoundTripWithTheirTypesAndDefaults) {
  auto store = GetParam().open(file);
  EXPECT_EQ(store->getInt("missing", 7), 7);
  EXPECT_FLOAT_EQ(store->getFloat("missing", 1.5f), 1.5f);
  EXPECT_EQ(store->getString("missing", "none"), "none");

  store->setInt("hearts", 42);
  store->setFloat("settings_latency", -0.125f);
  // Quotes, a semicolon and a comment mark would break or alter a statement built by pasting the
  // text into SQL; they have to come back as plain data.
  store->setString("name", "héllo \"quoted\" ' ; DROP TABLE prefs; --");
  EXPECT_EQ(store->getInt("hearts", 0), 42);
  EXPECT_FLOAT_EQ(store->getFloat("settings_latency", 0), -0.125f);
  EXPECT_EQ(store->getString("name", ""), "héllo \"quoted\" ' ; DROP TABLE prefs; --");

  // An entry of another type reads as the default.
  EXPECT_EQ(store->getString("hearts", "d"), "d");
  EXPECT_EQ(store->getInt("name", -1), -1);
  // The entry holds the int 42, yet it is not converted to 42.0: the type must match exactly.
  EXPECT_FLOAT_EQ(store->getFloat("hearts", 9.0f), 9.0f);

  // A key holds one entry whatever its type, so the text replaces the int and getInt falls back to
  // -2, not to the old 42.
  store->setString("hearts", "now text");
  EXPECT_EQ(store->getInt("hearts", -2), -2);
  EXPECT_TRUE(store->hasKey("hearts"));
  store->deleteKey("hearts");
  EXPECT_FALSE(store->hasKey("hearts"));
  store->deleteAll();
  EXPECT_FALSE(store->hasKey("name"));
}

TEST_P(PreferenceStoreTest, TextsKeepNulBytesAndNonFiniteFloatsAreRefused) {
  auto store = GetParam().open(file);
  // Seven bytes are spelled out and the eighth is the literal's own terminator, so the text ends
  // in two NULs. A store that trims at either one fails.
  const std::string text("a\0b%0%\0", 8);
  store->setString(std::string("k\0ey", 4), text);
  EXPECT_EQ(store->getString(std::string("k\0ey", 4), ""), text);
  // Had the key been cut at its NUL, the entry would now sit under "k".
  EXPECT_FALSE(store->hasKey("k"));

  // A good value is stored first, to show that a refused write leaves the old one in place and
  // does not clear it.
  store->setFloat("latency", 0.5f);
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                    -std::numeric_limits<float>::infinity()}) {
    LogCapture log;
    store->setFloat("latency", bad);
    store->setBatch({{"latency", bad}, {"hearts", 3}});
    // One line comes from setFloat and one from setBatch; the capture is new for each bad value.
    EXPECT_EQ(log.count("non-finite"), 2);
    EXPECT_FLOAT_EQ(store->getFloat("latency", 0), 0.5f);
    EXPECT_FALSE(store->hasKey("hearts"));  // a refused batch writes none of its entries
  }
}

TEST_P(PreferenceStoreTest, ABatchWritesEveryEntry) {
  auto store = GetParam().open(file);
  // One key exists beforehand, so the batch has to overwrite as well as insert.
  store->setInt("best_hearts", 1);
  store->setBatch({{"best_hearts", 12}, {"best_accuracy", 0.75f}, {"last", std::string("s")}});
  EXPECT_EQ(store->getInt("best_hearts", 0), 12);
  EXPECT_FLOAT_EQ(store->getFloat("best_accuracy", 0), 0.75f);
  EXPECT_EQ(store->getString("last", ""), "s");
}

}  // namespace engine
