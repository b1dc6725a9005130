// MotionTrace: a recorded or scripted accelerometer stream, one "t,x,y,z" line per sample
// (seconds from the trace's start; acceleration with gravity in g, device axes), and
// TracePlayback, which replays one on the App's clock. Headless runs and tests use them.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/input_events.h"

namespace engine {

class App;

struct TraceSample {
  double t = 0;  ///< seconds from the start of the trace
  Vec3 acceleration;
};

class MotionTrace {
 public:
  /// Parses CSV text. A first line that is not numbers is a header; blank lines and lines
  /// starting with '#' are skipped. A malformed line, or one that goes back in time, is
  /// logged with `sourceName` and its line number and skipped: the rest still plays.
  static MotionTrace parse(std::string_view csv, std::string_view sourceName);
  /// Reads the asset `path` + ".csv"; none (and a logged line) when it does not exist.
  static std::optional<MotionTrace> loadAsset(std::string_view path);
  /// Reads a file; none (and a logged line) when it cannot be read.
  static std::optional<MotionTrace> loadFile(const std::filesystem::path& file);

  const std::vector<TraceSample>& samples() const { return samples_; }
  /// Seconds of the last sample (0 for an empty trace).
  double duration() const { return samples_.empty() ? 0 : samples_.back().t; }

 private:
  std::vector<TraceSample> samples_;
};

class TracePlayback {
 public:
  /// Replays `trace` on `app` from `startTime` (seconds on the backend's clock; the clock's
  /// present when omitted): at the start of every frame the samples that are due are queued
  /// with their time. The App keeps the playback alive; the pointer is for inspection.
  static std::shared_ptr<TracePlayback> install(App& app, MotionTrace trace,
                                                std::optional<double> startTime = std::nullopt);
  /// Stops the playback; call it while its App exists.
  void uninstall(App& app);
  /// Every sample has been queued.
  bool finished() const { return next_ >= trace_.samples().size(); }

 private:
  void onFrame(App& app);

  MotionTrace trace_;
  double start_ = 0;
  std::size_t next_ = 0;
  int callbackId_ = 0;
};

}  // namespace engine
