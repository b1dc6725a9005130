// RhythmData: the analysis of one clip as tracks of features in time order: beat tracks,
// named value tracks ("Volume", "Segments") and one track of frequency frames, with the beat
// tracker's tempo changes and how sure it is of its beats. The analyser appends to it between
// frames; the game may add a beat track of its own (AddBeatTrack).
#pragma once

#include <algorithm>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::rhythm {

/// Bands in each frequency frame, log-spaced.
constexpr int FREQUENCY_BANDS = 64;

struct Beat {
  int index = 0;
  double timestamp = 0;  ///< seconds of clip audio
  float bpm = 0;
  bool hasMotionControl = false;  ///< written by the game: a chart entry falls on this beat
};

struct Value {
  double timestamp = 0;  ///< seconds of clip audio
  float value = 0;
};

/// A point where the analysed beats take a new tempo, held until the next one.
struct TempoPoint {
  double timestamp = 0;  ///< seconds of clip audio: the first beat at this tempo
  float bpm = 0;
};

struct FrequencyFrame {
  double timestamp = 0;       ///< seconds of clip audio
  std::vector<float> values;  ///< FREQUENCY_BANDS band magnitudes, low to high
};

enum class TrackKind { BEATS, VALUES, FREQUENCIES };

/// Features of one kind in time order. Adding keeps the order; ranges are [start, end).
template <class Feature>
class Track {
 public:
  explicit Track(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  int count() const { return static_cast<int>(features_.size()); }
  bool empty() const { return features_.empty(); }
  /// All features; the span is valid until the next add.
  std::span<const Feature> all() const { return features_; }
  std::span<Feature> all() { return features_; }
  /// The features with start ≤ timestamp < end (seconds); valid until the next add.
  std::span<const Feature> between(double start, double end) const;
  void add(Feature feature);

 private:
  std::string name_;
  std::vector<Feature> features_;
};

class BeatTrack : public Track<Beat> {
 public:
  using Track::Track;
  /// The beat whose `index` is `index`, or nullptr; valid until the next add.
  const Beat* beat(int index) const;
  Beat* beat(int index);
};
using ValueTrack = Track<Value>;
using FrequencyTrack = Track<FrequencyFrame>;

class RhythmData {
 public:
  explicit RhythmData(std::string name = "") : name_(std::move(name)) {}
  const std::string& name() const { return name_; }

  /// Adds an empty beat track and returns it; it lives as long as the data.
  BeatTrack& AddBeatTrack(std::string_view name = "Beats");
  /// The first beat track (the analysed one, or the first added by hand), or nullptr.
  BeatTrack* beatTrack();
  const BeatTrack* beatTrack() const;
  /// The value track called `name`, or nullptr.
  ValueTrack* valueTrack(std::string_view name);
  const ValueTrack* valueTrack(std::string_view name) const;
  /// Creates the value track `name` when absent.
  ValueTrack& valueTrackOrAdd(std::string_view name);
  FrequencyTrack& frequencies() { return frequencies_; }
  const FrequencyTrack& frequencies() const { return frequencies_; }

  /// 0 → 1: how sure the analyser is of the beats analysed so far (steady drums read 0.6 and
  /// more, noise below 0.3, most music between); 0 before any beat. Final once the analyser is
  /// done: a game can refuse a song whose beats it cannot trust.
  float beatConfidence() const { return beatConfidence_; }
  void setBeatConfidence(float confidence) { beatConfidence_ = confidence; }
  /// The analysed beats' tempo from the first beat on, one point per change of more than 4 %,
  /// in time order; valid until the next add.
  std::span<const TempoPoint> tempoChanges() const { return tempoChanges_; }
  void addTempoChange(TempoPoint point) { tempoChanges_.push_back(point); }

  const std::deque<BeatTrack>& beatTracks() const { return beatTracks_; }
  const std::deque<ValueTrack>& valueTracks() const { return valueTracks_; }
  /// Tracks of `kind`.
  int trackCount(TrackKind kind) const;

 private:
  std::string name_;
  std::deque<BeatTrack> beatTracks_;  // deque: references stay valid as tracks are added
  std::deque<ValueTrack> valueTracks_;
  FrequencyTrack frequencies_{"Frequencies"};
  float beatConfidence_ = 0;
  std::vector<TempoPoint> tempoChanges_;
};

using RhythmDataPtr = std::shared_ptr<RhythmData>;

template <class Feature>
std::span<const Feature> Track<Feature>::between(double start, double end) const {
  auto lower = [](const Feature& f, double t) { return f.timestamp < t; };
  auto first = std::lower_bound(features_.begin(), features_.end(), start, lower);
  auto last = std::lower_bound(first, features_.end(), end, lower);
  // Pointer and size: libc++ 13's span has no iterator-pair constructor.
  return {features_.data() + (first - features_.begin()), static_cast<std::size_t>(last - first)};
}

template <class Feature>
void Track<Feature>::add(Feature feature) {
  auto after = [](double t, const Feature& f) { return t < f.timestamp; };
  const auto at = std::upper_bound(features_.begin(), features_.end(), feature.timestamp, after);
  features_.insert(at, std::move(feature));
}

}  // namespace engine::rhythm
