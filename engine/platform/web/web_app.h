// Runs an App in the browser: the frame on emscripten_set_main_loop, never blocking.
#pragma once

#include <memory>
#include <string>

#include "engine/core/app.h"

namespace engine {

/// Installs the browser's preference store and services, and the asset root "/assets" with the
/// fetcher that brings in the assets not packaged with the page.
void installWebFacilities();
/// Hands the App to the browser's frame callback; returns at once (the App lives on). On the
/// web backend, App::quit() then leaves the page (WebBackend::settleBack).
void runWebApp(std::unique_ptr<App> app);
/// The page address's fragment, "#sensors" for example; "" when it has none.
std::string pageFragment();

}  // namespace engine
