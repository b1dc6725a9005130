#include "engine/platform/web_audio/web_audio_output.h"

#include <emscripten.h>

#include "engine/audio/mixer.h"
#include "engine/core/log.h"

// clang-format off
// The context, its master gain and the tap hook live in Module.fbAudio, where the page's tests
// find them: `context` (state "suspended" before the tap) and `output`, the GainNode that
// feeds the speakers, to which an AnalyserNode can be connected.
EM_JS(int, fb_audio_open, (), {
  const Context = globalThis.AudioContext || globalThis.webkitAudioContext;
  if (!Context)
    return 0;
  const context = new Context({latencyHint: 'interactive'});
  const output = context.createGain();
  output.connect(context.destination);
  const resume = function() {
    if (context.state !== 'running')
      context.resume();
  };
  Module.fbAudio = {context: context, output: output, resume: resume};
  // Inside the tap, before any await: the only moment autoplay rules let sound start.
  const page = globalThis.flickbeatPage;
  if (page && page.onTap)
    page.onTap(resume);
  if (globalThis.document) {
    for (const type of ['touchend', 'click', 'keydown'])
      document.addEventListener(type, resume, {capture: true});
  }
  return context.sampleRate;
});

// Writes contextTime, the seconds since that timestamp, currentTime and whether the context
// runs (1 or 0) to out[0..3].
EM_JS(void, fb_audio_clock, (double* out), {
  const context = Module.fbAudio.context;
  let contextTime = context.currentTime - (context.outputLatency || context.baseLatency || 0);
  let since = 0;
  if (context.getOutputTimestamp) {
    const ts = context.getOutputTimestamp();
    contextTime = ts.contextTime || 0;
    // A suspended context's timestamp stands still: nothing has been heard since.
    if (context.state === 'running' && ts.performanceTime > 0)
      since = (performance.now() - ts.performanceTime) / 1000;
  }
  const at = out >> 3;
  HEAPF64[at] = contextTime;
  HEAPF64[at + 1] = since;
  HEAPF64[at + 2] = context.currentTime;
  HEAPF64[at + 3] = context.state === 'running' ? 1 : 0;
});

// Plays `frames` frames of planar stereo at `left` (right follows) at context time `when`.
EM_JS(void, fb_audio_schedule, (const float* left, int frames, double when), {
  const audio = Module.fbAudio;
  const buffer = audio.context.createBuffer(2, frames, audio.context.sampleRate);
  const at = left >> 2;
  buffer.copyToChannel(HEAPF32.subarray(at, at + frames), 0);
  buffer.copyToChannel(HEAPF32.subarray(at + frames, at + 2 * frames), 1);
  const source = audio.context.createBufferSource();
  source.buffer = buffer;
  source.connect(audio.output);
  source.start(when);
});

EM_JS(void, fb_audio_close, (), {
  if (Module.fbAudio) {
    Module.fbAudio.context.close();
    delete Module.fbAudio;
  }
});

// clang-format on

namespace engine {

WebAudioOutput::WebAudioOutput(int sampleRate)
    : sampleRate_(sampleRate), schedule_(sampleRate, BLOCK_FRAMES, LEAD_SECONDS) {
  interleaved_.resize(2 * BLOCK_FRAMES);
  planar_.resize(2 * BLOCK_FRAMES);
}

std::unique_ptr<WebAudioOutput> WebAudioOutput::open() {
  const int rate = fb_audio_open();
  if (rate <= 0) {
    logError("Audio: this browser has no Web Audio -> the game stays silent");
    return nullptr;
  }
  log("Audio: Web Audio at " + std::to_string(rate) + " Hz, resumed on the first tap");
  return std::unique_ptr<WebAudioOutput>(new WebAudioOutput(rate));
}

WebAudioOutput::~WebAudioOutput() {
  stop();
  fb_audio_close();
}

void WebAudioOutput::start(Mixer& mixer) {
  mixer_ = &mixer;
}

void WebAudioOutput::stop() {
  if (mixer_)
    mixer_->setOutputDelay(0);
  mixer_ = nullptr;
}

void WebAudioOutput::frame(double /*realtime*/) {
  if (!mixer_)
    return;
  double clock[4] = {0, 0, 0, 0};
  fb_audio_clock(clock);
  schedule_.advanceClock(clock[0], clock[1]);
  // Until the tap a suspended context plays nothing, so the mix waits rather than queueing.
  const bool running = clock[3] != 0;
  while (running) {
    const auto block = schedule_.nextBlock(clock[2]);
    if (!block)
      break;
    sendBlock(*block);
  }
  mixer_->setOutputDelay(schedule_.framesQueued());
}

void WebAudioOutput::sendBlock(const ScheduledBlock& block) {
  mixer_->render(interleaved_.data(), block.frames);
  for (int i = 0; i < block.frames; ++i) {
    planar_[i] = interleaved_[2 * i];
    planar_[block.frames + i] = interleaved_[2 * i + 1];
  }
  fb_audio_schedule(planar_.data(), block.frames, block.when);
}

}  // namespace engine
