// The browser's localStorage as the preference store's key-value backend.
#pragma once

#include <memory>

#include "engine/storage/preference_store.h"

namespace engine {

/// A preference store on localStorage under the game's key prefix.
std::unique_ptr<PreferenceStore> makeLocalStoragePreferenceStore();

}  // namespace engine
