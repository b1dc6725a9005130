/*
 * Turns recorded text into time-ordered acceleration samples and replays them into the app's
 * input. Both loaders read the whole text and hand it to the parser, which drops bad lines and
 * keeps the rest. Playback hooks a per-frame callback that queues every sample whose time has
 * come, with a cursor that only moves forward.
 */
#include "engine/input/motion_trace.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/storage/assets.h"

namespace engine {

namespace {

// Four comma-separated numbers and nothing else; strtod keeps the web build's libc++ happy.
bool parseLine(const std::string& line, double (&out)[4]) {
  const char* p = line.c_str();
  for (int i = 0; i < 4; ++i) {
    char* end = nullptr;
    errno = 0;
    out[i] = std::strtod(p, &end);
    // Rejects an empty field, an out-of-range number, and the "inf" or "nan" that strtod itself
    // would accept.
    if (end == p || errno == ERANGE || !std::isfinite(out[i]))
      return false;
    p = end;
    // Skipping '\r' lets files with Windows line endings pass the end-of-line test below.
    while (*p == ' ' || *p == '\t' || *p == '\r')
      ++p;
    if (i < 3) {
      if (*p != ',')
        return false;
      ++p;
    }
  }
  return *p == '\0';
}

bool isBlankOrComment(const std::string& line) {
  const auto first = line.find_first_not_of(" \t\r");
  return first == std::string::npos || line[first] == '#';
}

}  // namespace

MotionTrace MotionTrace::parse(std::string_view csv, std::string_view sourceName) {
  MotionTrace trace;
  std::istringstream in{std::string(csv)};
  std::string line;
  int number = 0;
  bool seenData = false;
  while (std::getline(in, line)) {
    ++number;
    if (isBlankOrComment(line))
      continue;
    double v[4];
    if (!parseLine(line, v)) {
      // Only an unreadable very first line is passed over silently; a header below a comment or
      // blank line is logged like any other bad line.
      if (!seenData && number == 1)
        continue;  // a header such as "t,x,y,z"
      log("Motion trace " + std::string(sourceName) + ": line " + std::to_string(number) +
          " is not four numbers t,x,y,z; skipped");
      continue;
    }
    seenData = true;
    // Compares with the last kept sample, and equal times pass. After 0.1 and 0.3, both 0.2 and
    // 0.25 are dropped. Playback relies on this order, since it stops at the first sample not yet
    // due.
    if (!trace.samples_.empty() && v[0] < trace.samples_.back().t) {
      log("Motion trace " + std::string(sourceName) + ": line " + std::to_string(number) +
          " goes back in time; skipped");
      continue;
    }
    trace.samples_.push_back(
        {v[0], {static_cast<float>(v[1]), static_cast<float>(v[2]), static_cast<float>(v[3])}});
  }
  return trace;
}

std::optional<MotionTrace> MotionTrace::loadAsset(std::string_view path) {
  auto text = assets().readBytes(path, ".csv");
  if (!text) {
    log("Motion trace " + std::string(path) + ".csv not found; nothing to play");
    return std::nullopt;
  }
  return parse(*text, std::string(path) + ".csv");
}

std::optional<MotionTrace> MotionTrace::loadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    log("Motion trace " + file.string() + " cannot be read; nothing to play");
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return parse(text.str(), file.string());
}

std::shared_ptr<TracePlayback> TracePlayback::install(App& app, MotionTrace trace,
                                                      std::optional<double> startTime) {
  auto playback = std::make_shared<TracePlayback>();
  playback->trace_ = std::move(trace);
  playback->start_ = startTime.value_or(app.backend().now());
  App* host = &app;
  // The callback shares ownership of the playback, so it lives on even if the caller drops the
  // returned pointer. The app is held as a plain pointer.
  playback->callbackId_ =
      app.addStageCallback(Stage::AFTER_INPUT, [playback, host] { playback->onFrame(*host); });
  return playback;
}

void TracePlayback::uninstall(App& app) {
  if (callbackId_ != 0)
    app.removeStageCallback(callbackId_);
  // Zero means not installed, which makes a second call do nothing.
  callbackId_ = 0;
}

void TracePlayback::onFrame(App& app) {
  const double now = app.backend().now();
  const auto& samples = trace_.samples();
  // One frame may queue several samples, each stamped with its own due time rather than the
  // frame's: with a start of 10, a sample at 0.5 is stamped 10.5. The small tolerance keeps
  // rounding from delaying a sample by a frame.
  while (next_ < samples.size() && start_ + samples[next_].t <= now + 1e-9) {
    app.input().queueAcceleration({samples[next_].acceleration, start_ + samples[next_].t});
    ++next_;
  }
}

}  // namespace engine
