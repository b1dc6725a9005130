/*
 * Turns a painter's name into a drawing function and gives that function validated access to its
 * manifest entry. The readers for colours, flags, texts and lists throw std::invalid_argument with
 * the sprite's name and the offending key, while the integer reader falls back to a default. They
 * read through references, so the JSON entry and the palette must outlive the SpriteDef.
 */
#include "tools/bake_sprites/painters.h"

#include <stdexcept>

namespace bake {

Rgb SpriteDef::paletteColor(const std::string& name) const {
  const auto it = palette_.find(name);
  if (it == palette_.end()) {
    throw std::invalid_argument(name_ + ": colour '" + name + "' is not in the palette");
  }
  return it->second;
}

bool SpriteDef::flag(const std::string& key) const {
  const auto it = entry_.find(key);
  if (it == entry_.end() || !it->is_boolean()) {
    throw std::invalid_argument(name_ + ": needs a true/false field '" + key + "'");
  }
  return it->get<bool>();
}

std::string SpriteDef::text(const std::string& key) const {
  const auto it = entry_.find(key);
  if (it == entry_.end() || !it->is_string()) {
    throw std::invalid_argument(name_ + ": needs a text field '" + key + "'");
  }
  return it->get<std::string>();
}

// Only the array itself is checked here; an element that is not a string makes the JSON library
// throw its own type error instead.
std::vector<std::string> SpriteDef::list(const std::string& key) const {
  const auto it = entry_.find(key);
  if (it == entry_.end() || !it->is_array()) {
    throw std::invalid_argument(name_ + ": needs a list field '" + key + "'");
  }
  return it->get<std::vector<std::string>>();
}

// A value of the wrong type is treated like a missing one: 8.0 or "8" gives the fallback without
// an error.
int SpriteDef::number(const std::string& key, int fallback) const {
  const auto it = entry_.find(key);
  return (it != entry_.end() && it->is_number_integer()) ? it->get<int>() : fallback;
}

Painter findPainter(const std::string& name) {
  // The table is built once, on the first call, and is read-only afterwards. A new group of
  // painters has to be added here to be found.
  static const PainterMap map = [] {
    PainterMap m;
    addLightPainters(m);
    addScenePainters(m);
    addUiPainters(m);
    addPicturePainters(m);
    addHandPainters(m);
    return m;
  }();
  const auto it = map.find(name);
  if (it == map.end())
    throw std::invalid_argument("no painter called '" + name + "'");
  return it->second;
}

}  // namespace bake
