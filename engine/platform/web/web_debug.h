// A development and test aid: the page can ask the running game for its input state.
#pragma once

#include <functional>
#include <string>

namespace engine {

class WebBackend;

/// Makes flickbeat_debug_state() answer for this backend and the current App.
void exposeDebugState(const WebBackend& backend);
/// Lets the page's flickbeat_debug_query(name) answer with what `answer` returns (JSON).
void registerDebugQuery(std::string name, std::function<std::string()> answer);

}  // namespace engine
