// The decoders behind AudioClip::decode. Each returns no clip and sets `error` to a short
// reason when the bytes are not what it reads.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"

namespace engine::detail {

std::shared_ptr<const AudioClip> decodeWav(std::string_view bytes, std::string_view name,
                                           std::string& error);
std::shared_ptr<const AudioClip> decodeOgg(std::string_view bytes, std::string_view name,
                                           std::string& error);

}  // namespace engine::detail
