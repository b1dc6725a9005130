// RhythmEventProvider: raises an event for each feature of its player's RhythmData as playback
// passes it (after the mixer has advanced, in lateUpdate), in time order, once per pass: a
// feature at t is raised in the first frame whose playback time is past t. A seek back raises
// the features it passes again; a seek forward skips the ones it jumps over; a looping source
// raises them again on each loop.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/rhythm/rhythm_data.h"
#include "engine/rhythm/rhythm_player.h"

namespace engine::rhythm {

class RhythmEventProvider : public Component {
 public:
  using BeatHandler = std::function<void(const Beat&)>;
  using ValueHandler = std::function<void(const Value&)>;
  using FrequencyHandler = std::function<void(const FrequencyFrame&)>;

  /// The player followed; by default the object's RhythmPlayer.
  void setPlayer(RhythmPlayer* player) { player_ = player; }

  /// Beats of every beat track of the data. Returns an id for unregister().
  int registerBeats(BeatHandler handler);
  /// Values of the value track called `track` ("Volume", "Segments").
  int registerValues(std::string track, ValueHandler handler);
  int registerFrequencies(FrequencyHandler handler);
  /// Safe from inside a handler; the handler is not called again.
  void unregister(int id);

 protected:
  void awake() override;
  void lateUpdate() override;

 private:
  struct Handler {
    int id = 0;
    TrackKind kind = TrackKind::BEATS;
    std::string track;
    BeatHandler beat;
    ValueHandler value;
    FrequencyHandler frequency;
  };
  struct Event {
    double timestamp = 0;
    int order = 0;  // keeps features of equal time in a fixed order
    TrackKind kind = TrackKind::BEATS;
    std::string track;
    Beat beat;
    Value value;
    FrequencyFrame frequency;
  };
  int add(Handler handler);
  void raise(double start, double end);
  std::vector<Event> collect(const RhythmData& data, double start, double end) const;
  void dispatch(const Event& event);

  Ref<RhythmPlayer> player_;
  std::vector<Handler> handlers_;
  int nextId_ = 1;
  double cursor_ = 0;
  std::int64_t seenSeeks_ = -1;
};

}  // namespace engine::rhythm
