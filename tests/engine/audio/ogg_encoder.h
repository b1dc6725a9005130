// Encodes mono PCM as OGG Vorbis with libvorbisenc, so the tests make their own OGG clips.
#pragma once

#include <string>
#include <vector>

namespace engine::testsignals {

std::string oggBytes(const std::vector<float>& samples, int sampleRate);

}  // namespace engine::testsignals
