/*
 * Creates sprites from a whole texture, from a single image or from the named rectangles of an
 * atlas. Loading an atlas takes two steps: the JSON is read to find its texture, then parsed again
 * to fill the name table that lookups use. Each atlas sprite shares ownership of the texture, so
 * it stays usable after the atlas is gone. A failed load gives nullptr, never a partly filled
 * atlas.
 */
#include "engine/render/sprite.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/storage/assets.h"

namespace engine {

std::shared_ptr<const Sprite> Sprite::whole(std::shared_ptr<Texture> texture, std::string name) {
  auto sprite = std::make_shared<Sprite>();
  // The size must be read before the move below, which leaves `texture` null. The caller has to
  // pass a non-null texture.
  sprite->rect = {0, 0, static_cast<float>(texture->width()),
                  static_cast<float>(texture->height())};
  sprite->texture = std::move(texture);
  sprite->name = std::move(name);
  return sprite;
}

std::shared_ptr<const Sprite> Sprite::load(std::string_view path) {
  auto texture = Texture::load(path);
  if (!texture)
    return nullptr;
  // The sprite is named after the last part of the path: "UI/Icons/star" gives "star".
  const std::string name = std::filesystem::path(std::string(path)).filename().string();
  return whole(std::move(texture), name);
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::load(std::string_view path) {
  const auto json = assets().readBytes(path, ".atlas.json");
  if (!json) {
    logError("SpriteAtlas: " + std::string(path) + ".atlas.json is missing; no sprites loaded");
    return nullptr;
  }
  // The `false` turns exceptions off: bad JSON comes back as a discarded value, which the next
  // check catches.
  const auto parsed = nlohmann::json::parse(*json, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object() || !parsed.contains("texture") ||
      !parsed["texture"].is_string()) {
    logError("SpriteAtlas: " + std::string(path) + ".atlas.json is broken; no sprites loaded");
    return nullptr;
  }
  // The texture is named with its extension, beside the JSON.
  std::filesystem::path texturePath =
      std::filesystem::path(std::string(path)).parent_path() / parsed["texture"].get<std::string>();
  // Texture::load is given an asset path without extension: atlas "Sprites/game" naming "game.png"
  // leads to "Sprites/game".
  texturePath.replace_extension();
  auto texture = Texture::load(texturePath.generic_string());
  if (!texture)
    return nullptr;
  return fromJson(*json, std::move(texture), std::string(path) + ".atlas.json");
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::fromJson(std::string_view json,
                                                   std::shared_ptr<Texture> texture,
                                                   std::string_view source) {
  auto atlas = std::make_shared<SpriteAtlas>();
  atlas->texture_ = texture;
  // x, y, w and h are required, since at() throws when one is missing, while the pivot defaults to
  // the centre. One bad entry throws out of the loop and so rejects the whole atlas.
  try {
    const auto parsed = nlohmann::json::parse(json);
    for (const auto& [name, entry] : parsed.at("sprites").items()) {
      auto sprite = std::make_shared<Sprite>();
      sprite->texture = texture;
      sprite->rect = {entry.at("x").get<float>(), entry.at("y").get<float>(),
                      entry.at("w").get<float>(), entry.at("h").get<float>()};
      sprite->pivot = {entry.value("pivotX", 0.5f), entry.value("pivotY", 0.5f)};
      sprite->name = name;
      atlas->sprites_[name] = std::move(sprite);
    }
  } catch (const nlohmann::json::exception& e) {
    logError("SpriteAtlas: " + std::string(source) + " is broken (" + e.what() +
             "); no sprites loaded");
    return nullptr;
  }
  return atlas;
}

std::shared_ptr<const Sprite> SpriteAtlas::sprite(std::string_view name) const {
  auto it = sprites_.find(name);
  return it == sprites_.end() ? nullptr : it->second;
}

}  // namespace engine
