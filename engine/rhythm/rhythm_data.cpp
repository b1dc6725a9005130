/*
 * Finds and creates the tracks of a RhythmData. Lookups hand out pointers into its containers, or
 * null when nothing matches; track pointers outlive later track additions, while a beat pointer
 * lasts only until its track grows.
 */
#include "engine/rhythm/rhythm_data.h"

namespace engine::rhythm {

const Beat* BeatTrack::beat(int index) const {
  const auto beats = all();
  // Tracks are filled with index = position; fall back to a search for hand-made ones.
  if (index >= 0 && index < count() && beats[index].index == index)
    return &beats[index];
  // With indices 4, 5, 6 at positions 0 to 2, beat(5) fails the direct check and is found here at
  // position 1.
  for (const Beat& b : beats) {
    if (b.index == index)
      return &b;
  }
  return nullptr;
}

Beat* BeatTrack::beat(int index) {
  return const_cast<Beat*>(static_cast<const BeatTrack*>(this)->beat(index));
}

BeatTrack& RhythmData::AddBeatTrack(std::string_view name) {
  return beatTracks_.emplace_back(std::string(name));
}

BeatTrack* RhythmData::beatTrack() {
  return beatTracks_.empty() ? nullptr : &beatTracks_.front();
}
const BeatTrack* RhythmData::beatTrack() const {
  return beatTracks_.empty() ? nullptr : &beatTracks_.front();
}

ValueTrack* RhythmData::valueTrack(std::string_view name) {
  for (ValueTrack& t : valueTracks_) {
    if (t.name() == name)
      return &t;
  }
  return nullptr;
}
const ValueTrack* RhythmData::valueTrack(std::string_view name) const {
  return const_cast<RhythmData*>(this)->valueTrack(name);
}

// One name gives one track however often this is called, whereas AddBeatTrack() appends without
// looking for a duplicate.
ValueTrack& RhythmData::valueTrackOrAdd(std::string_view name) {
  if (ValueTrack* t = valueTrack(name))
    return *t;
  return valueTracks_.emplace_back(std::string(name));
}

int RhythmData::trackCount(TrackKind kind) const {
  switch (kind) {
    case TrackKind::BEATS:
      return static_cast<int>(beatTracks_.size());
    case TrackKind::VALUES:
      return static_cast<int>(valueTracks_.size());
    case TrackKind::FREQUENCIES:
      return 1;
  }
  return 0;
}

}  // namespace engine::rhythm
