// The behaviour every preference store shares, run against each backend by its own test file.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/storage/preference_store.h"

namespace engine {

namespace fs = std::filesystem;

inline fs::path freshDir(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() /
                       ("flickbeat_prefs_" + name + "_" +
                        std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

struct Backend {
  const char* name;
  std::function<std::unique_ptr<PreferenceStore>(const fs::path&)> open;
};

class PreferenceStoreTest : public ::testing::TestWithParam<Backend> {
 protected:
  fs::path dir = freshDir(GetParam().name);
  fs::path file = dir / "prefs.sqlite";
};

}  // namespace engine
