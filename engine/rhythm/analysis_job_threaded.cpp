// Desktop: the analysis runs on a worker thread in the same steps the sliced job takes, so the
// chunks and their order are identical; pump() moves the finished ones to the game's thread.
#include <atomic>
#include <mutex>
#include <thread>

#include "engine/rhythm/analysis_job.h"

namespace engine::rhythm {
namespace {

class ThreadedJob final : public AnalysisJob {
 public:
  ThreadedJob(ClipPtr clip, AnalysisOptions options, double initialSeconds, double sliceSeconds)
      : analysis_(std::move(clip), options) {
    worker_ =
        std::thread([this, initialSeconds, sliceSeconds] { run(initialSeconds, sliceSeconds); });
  }
  ~ThreadedJob() override {
    cancelled_ = true;
    worker_.join();
  }

  std::vector<AnalysisChunk> pump() override {
    std::lock_guard lock(mutex_);
    std::vector<AnalysisChunk> chunks;
    chunks.swap(ready_);
    handedOver_ = readyProgress_;
    return chunks;
  }
  double progress() const override { return handedOver_; }

 private:
  void run(double seconds, double slice) {
    while (!cancelled_ && !analysis_.done()) {
      AnalysisChunk chunk = analysis_.step(seconds);
      seconds = slice;
      std::lock_guard lock(mutex_);
      ready_.push_back(std::move(chunk));
      readyProgress_ = analysis_.progress();
    }
  }

  Analysis analysis_;
  std::thread worker_;
  std::atomic<bool> cancelled_{false};
  std::mutex mutex_;
  std::vector<AnalysisChunk> ready_;
  double readyProgress_ = 0;
  double handedOver_ = 0;
};

}  // namespace

std::unique_ptr<AnalysisJob> makeBackgroundJob(ClipPtr clip, AnalysisOptions options,
                                               double initialSeconds, double sliceSeconds) {
  return std::make_unique<ThreadedJob>(std::move(clip), options, initialSeconds, sliceSeconds);
}

}  // namespace engine::rhythm
