#include "engine/storage/json_limits.h"

namespace engine {

std::string checkJsonLimits(std::string_view text, std::size_t maxBytes, int maxDepth) {
  if (text.size() > maxBytes)
    return "file larger than " + std::to_string(maxBytes) + " bytes";
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;  // the escaped character cannot end the string
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth)
        return "nesting deeper than " + std::to_string(maxDepth) + " levels";
    } else if (c == ']' || c == '}') {
      --depth;  // unbalanced brackets are the parser's to report
    }
  }
  return {};
}

}  // namespace engine
