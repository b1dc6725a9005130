/*
 * Replaces the shared preference store, services and local-time override before it builds the App
 * on a headless backend.
 */
#include "engine/platform/headless/headless.h"

#include "engine/services/services.h"
#include "engine/storage/preference_store.h"

namespace engine {

HeadlessApp makeHeadlessApp() {
  setPreferenceStore(makeMemoryPreferenceStore());
  setServices(std::make_unique<RecordingServices>());
  setLocalNowOverride(std::nullopt);
  auto backend = std::make_unique<HeadlessBackend>();
  // Taken before the move below leaves `backend` null.
  HeadlessBackend* raw = backend.get();
  return {std::make_unique<App>(std::move(backend)), raw};
}

}  // namespace engine
