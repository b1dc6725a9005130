// A headless App for tests and tools: makeHeadlessApp() gives an App on a HeadlessBackend with
// memory preferences and recording services installed.
#pragma once

#include <memory>

#include "engine/core/app.h"
#include "engine/platform/headless/headless_backend.h"

namespace engine {

struct HeadlessApp {
  std::unique_ptr<App> app;
  HeadlessBackend* backend = nullptr;  ///< owned by app
};

/// An App on the headless backend; installs a fresh memory preference store and fresh
/// RecordingServices, so each test starts clean.
HeadlessApp makeHeadlessApp();

}  // namespace engine
