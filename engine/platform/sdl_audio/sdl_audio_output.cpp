#include "engine/platform/sdl_audio/sdl_audio_output.h"

#include <SDL.h>

#include <cstring>
#include <string>

#include "engine/audio/mixer.h"
#include "engine/core/log.h"

namespace engine {
namespace {

SDL_AudioDeviceID openDevice(SDL_AudioSpec& want, SDL_AudioSpec& have) {
  return SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
}

}  // namespace

SdlAudioOutput::SdlAudioOutput(unsigned device, int sampleRate, int bufferFrames)
    : device_(device), sampleRate_(sampleRate), bufferFrames_(bufferFrames) {}

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::open(int bufferFrames) {
  // The callback needs the object's address before the device starts: open paused, then bind.
  auto output = std::unique_ptr<SdlAudioOutput>(new SdlAudioOutput(0, 48000, bufferFrames));
  SDL_AudioSpec want{};
  want.freq = 48000;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = static_cast<Uint16>(bufferFrames);
  want.callback = &SdlAudioOutput::callback;
  want.userdata = output.get();
  SDL_AudioSpec have{};
  SDL_AudioDeviceID device = 0;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0)
    device = openDevice(want, have);
  if (device == 0) {
    log(std::string("Audio: no sound device (") + SDL_GetError() + ") -> SDL's dummy driver");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0)
      device = openDevice(want, have);
  }
  if (device == 0) {
    logError(std::string("Audio: cannot open any audio device: ") + SDL_GetError() +
             " -> the game stays silent");
    return nullptr;
  }
  output->device_ = device;
  output->sampleRate_ = have.freq;
  output->bufferFrames_ = have.samples;
  return output;
}

SdlAudioOutput::~SdlAudioOutput() {
  stop();
  SDL_CloseAudioDevice(device_);
}

const char* SdlAudioOutput::driver() const {
  const char* name = SDL_GetCurrentAudioDriver();
  return name ? name : "";
}

void SdlAudioOutput::start(Mixer& mixer) {
  mixer_ = &mixer;
  SDL_PauseAudioDevice(device_, 0);
}

void SdlAudioOutput::stop() {
  SDL_PauseAudioDevice(device_, 1);
  SDL_LockAudioDevice(device_);
  mixer_ = nullptr;
  SDL_UnlockAudioDevice(device_);
}

void SdlAudioOutput::callback(void* self, unsigned char* stream, int bytes) {
  auto* output = static_cast<SdlAudioOutput*>(self);
  const int frames = bytes / static_cast<int>(2 * sizeof(float));
  if (Mixer* mixer = output->mixer_.load())
    mixer->render(reinterpret_cast<float*>(stream), frames);
  else
    std::memset(stream, 0, static_cast<std::size_t>(bytes));
  output->taken_ += frames;
}

}  // namespace engine
