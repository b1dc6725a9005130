// Which GL context is live. GL objects remember the context they were made in and are only
// touched while that context is the live one (tests make several renderers one after another).
#pragma once

namespace engine::render_detail {

/// The live context's number; 0 when no renderer exists (headless runs).
int liveContext();
/// Called by the renderer: a new number when it starts, 0 when it ends.
int beginContext();
void endContext();

}  // namespace engine::render_detail
