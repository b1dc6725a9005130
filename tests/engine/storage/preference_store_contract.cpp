// The shared contract's test; each program instantiates it with its backends.
#include "tests/engine/storage/preference_store_contract.h"

namespace engine {

TEST_P(PreferenceStoreTest, EntriesRoundTripWithTheirTypesAndDefaults) {
  auto store = GetParam().open(file);
  EXPECT_EQ(store->getInt("missing", 7), 7);
  EXPECT_FLOAT_EQ(store->getFloat("missing", 1.5f), 1.5f);
  EXPECT_EQ(store->getString("missing", "none"), "none");

  store->setInt("hearts", 42);
  store->setFloat("settings_latency", -0.125f);
  store->setString("name", "héllo \"quoted\" ' ; DROP TABLE prefs; --");
  EXPECT_EQ(store->getInt("hearts", 0), 42);
  EXPECT_FLOAT_EQ(store->getFloat("settings_latency", 0), -0.125f);
  EXPECT_EQ(store->getString("name", ""), "héllo \"quoted\" ' ; DROP TABLE prefs; --");

  // An entry of another type reads as the default.
  EXPECT_EQ(store->getString("hearts", "d"), "d");
  EXPECT_EQ(store->getInt("name", -1), -1);
  EXPECT_FLOAT_EQ(store->getFloat("hearts", 9.0f), 9.0f);

  store->setString("hearts", "now text");
  EXPECT_EQ(store->getInt("hearts", -2), -2);
  EXPECT_TRUE(store->hasKey("hearts"));
  store->deleteKey("hearts");
  EXPECT_FALSE(store->hasKey("hearts"));
  store->deleteAll();
  EXPECT_FALSE(store->hasKey("name"));
}

}  // namespace engine
