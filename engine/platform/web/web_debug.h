// A development and test aid: the page can ask the running game for its input state.
#pragma once

namespace engine {

class WebBackend;

/// Makes flickbeat_debug_state() answer for this backend and the current App.
void exposeDebugState(const WebBackend& backend);

}  // namespace engine
