// The memory preference store against the shared contract.
#include "tests/engine/storage/preference_store_contract.h"

namespace engine {
namespace {

INSTANTIATE_TEST_SUITE_P(Memory, PreferenceStoreTest,
                         ::testing::Values(Backend{
                             "memory",
                             [](const fs::path&) { return makeMemoryPreferenceStore(); }}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
