#include "engine/platform/sdl_audio/sdl_audio_output.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstring>
#include <string>

#include "engine/audio/mixer.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// While alive, ALSA keeps its error lines to itself. Without a sound card, SDL's probe of ALSA
// makes the library print a screen of configuration errors; our own line says it better. SDL
// loads ALSA at run time, so the handler is set through the same shared library.
class AlsaErrorsMuted {
 public:
  AlsaErrorsMuted() : library_(dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL)) {
    setHandler(&quiet);
  }
  ~AlsaErrorsMuted() {
    setHandler(nullptr);  // ALSA's own printer again, for a device that does open
    if (library_)
      dlclose(library_);
  }
  AlsaErrorsMuted(const AlsaErrorsMuted&) = delete;
  AlsaErrorsMuted& operator=(const AlsaErrorsMuted&) = delete;

 private:
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  static void quiet(const char*, int, const char*, int, const char*, ...) {}
  void setHandler(Handler handler) {
    if (!library_)
      return;
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(library_, "snd_lib_error_set_handler")))
      set(handler);
  }
  void* library_;
};

SDL_AudioDeviceID openDevice(SDL_AudioSpec& want, SDL_AudioSpec& have) {
  return SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
}

// The default device; when none opens, SDL's dummy driver, with one line saying so.
SDL_AudioDeviceID openAnyDevice(SDL_AudioSpec& want, SDL_AudioSpec& have) {
  {
    const AlsaErrorsMuted muted;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
      if (const SDL_AudioDeviceID device = openDevice(want, have))
        return device;
    }
    log(std::string("Audio: no sound device (") + SDL_GetError() + ") -> SDL's dummy driver");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  // Overrides a driver named in $SDL_AUDIODRIVER too: that one has just failed.
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 ? openDevice(want, have) : 0;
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
  const SDL_AudioDeviceID device = openAnyDevice(want, have);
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

// Each callback fills the buffer the device plays next, so the mix is heard one device buffer
// after it is taken: the mixer reports its sources' time that much behind.
void SdlAudioOutput::start(Mixer& mixer) {
  mixer.setOutputDelay(bufferFrames_);
  mixer_ = &mixer;
  SDL_PauseAudioDevice(device_, 0);
}

void SdlAudioOutput::stop() {
  SDL_PauseAudioDevice(device_, 1);
  SDL_LockAudioDevice(device_);
  if (Mixer* mixer = mixer_.exchange(nullptr))
    mixer->setOutputDelay(0);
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
