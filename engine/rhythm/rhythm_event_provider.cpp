/*
 * Raises the features lying between cursor_ and the source's current time, then moves cursor_ up
 * to that time, so successive windows meet without gap or overlap. lateUpdate() sets the window,
 * correcting it for seeks and loops; raise() has collect() copy the wanted features in time order
 * and passes each to dispatch(). Registered handlers share one list, where id 0 marks an entry
 * waiting to be removed.
 */
#include "engine/rhythm/rhythm_event_provider.h"

#include <algorithm>
#include <limits>

#include "engine/core/scene_object.h"

namespace engine::rhythm {

void RhythmEventProvider::awake() {
  // A player set before awake() takes precedence over the object's own.
  if (!player_.alive())
    player_ = object().getComponent<RhythmPlayer>();
}

int RhythmEventProvider::add(Handler handler) {
  handler.id = nextId_++;
  handlers_.push_back(std::move(handler));
  return handlers_.back().id;
}

int RhythmEventProvider::registerBeats(BeatHandler handler) {
  Handler h;
  h.kind = TrackKind::BEATS;
  h.beat = std::move(handler);
  return add(std::move(h));
}

int RhythmEventProvider::registerValues(std::string track, ValueHandler handler) {
  Handler h;
  h.kind = TrackKind::VALUES;
  h.track = std::move(track);
  h.value = std::move(handler);
  return add(std::move(h));
}

int RhythmEventProvider::registerFrequencies(FrequencyHandler handler) {
  Handler h;
  h.kind = TrackKind::FREQUENCIES;
  h.frequency = std::move(handler);
  return add(std::move(h));
}

void RhythmEventProvider::unregister(int id) {
  // Only the id is cleared, because erasing here would shift the positions dispatch() may be
  // walking through. An unknown id changes nothing.
  for (Handler& h : handlers_) {
    if (h.id == id)
      h.id = 0;  // dropped after the current dispatch
  }
}

void RhythmEventProvider::lateUpdate() {
  RhythmPlayer* player = player_.get();
  AudioSource* source = player ? player->audioSource() : nullptr;
  if (!source)
    return;
  // Seeks must be handled before the times are compared: a seek from 60 s back to 10 s would
  // otherwise pass for a loop and raise the clip's tail. seenSeeks_ starts at -1, so a count of 0
  // also sets the cursor on the first pass.
  if (source->seekCount() != seenSeeks_) {
    seenSeeks_ = source->seekCount();
    cursor_ = source->lastSeekTime();
  }
  const double now = source->time();
  if (now < cursor_) {
    // Playback went back without a seek: the source looped (or the clip changed under it).
    if (source->loop())
      raise(cursor_, std::numeric_limits<double>::infinity());
    // If a loop takes playback from 58 s to 1 s, the tail from 58 s has just been raised and the
    // window [0, 1) follows. Without looping the window is empty.
    cursor_ = source->loop() ? 0.0 : now;
  }
  raise(cursor_, now);
  cursor_ = now;
  std::erase_if(handlers_, [](const Handler& h) { return h.id == 0; });
}

void RhythmEventProvider::raise(double start, double end) {
  RhythmPlayer* player = player_.get();
  if (!player || !player->rhythmData() || end <= start || handlers_.empty())
    return;
  // Collected first: handlers may add tracks or features while they run.
  for (const Event& e : collect(*player->rhythmData(), start, end))
    dispatch(e);
}

std::vector<RhythmEventProvider::Event> RhythmEventProvider::collect(const RhythmData& data,
                                                                     double start,
                                                                     double end) const {
  // Unwanted kinds are not copied, so a handler registered during dispatch gets the remaining
  // events of this window only if their kind was already wanted.
  auto wants = [&](TrackKind kind, const std::string& track) {
    return std::any_of(handlers_.begin(), handlers_.end(), [&](const Handler& h) {
      return h.id != 0 && h.kind == kind && (kind != TrackKind::VALUES || h.track == track);
    });
  };
  std::vector<Event> events;
  int order = 0;
  // The returned reference lasts until the next push, which may reallocate events, so callers fill
  // it at once.
  auto push = [&](double timestamp, TrackKind kind) -> Event& {
    Event& e = events.emplace_back();
    e.timestamp = timestamp;
    e.order = order++;
    e.kind = kind;
    return e;
  };
  if (wants(TrackKind::BEATS, "")) {
    for (const BeatTrack& track : data.beatTracks()) {
      for (const Beat& b : track.between(start, end))
        push(b.timestamp, TrackKind::BEATS).beat = b;
    }
  }
  for (const ValueTrack& track : data.valueTracks()) {
    if (!wants(TrackKind::VALUES, track.name()))
      continue;
    for (const Value& v : track.between(start, end)) {
      Event& e = push(v.timestamp, TrackKind::VALUES);
      e.track = track.name();
      e.value = v;
    }
  }
  if (wants(TrackKind::FREQUENCIES, "")) {
    for (const FrequencyFrame& f : data.frequencies().between(start, end))
      push(f.timestamp, TrackKind::FREQUENCIES).frequency = f;
  }
  // std::sort is not stable; the order number makes beats precede values, and values precede
  // frequencies, at equal times.
  std::sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
    return a.timestamp != b.timestamp ? a.timestamp < b.timestamp : a.order < b.order;
  });
  return events;
}

void RhythmEventProvider::dispatch(const Event& e) {
  // By index: a handler may register another, which waits for the next event.
  const std::size_t n = handlers_.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Handler& h = handlers_[i];
    // The id is checked again for each event, so a handler unregistered by an earlier one is
    // skipped at once.
    if (h.id == 0 || h.kind != e.kind)
      continue;
    if (e.kind == TrackKind::BEATS)
      h.beat(e.beat);
    else if (e.kind == TrackKind::VALUES && h.track == e.track)
      h.value(e.value);
    else if (e.kind == TrackKind::FREQUENCIES)
      h.frequency(e.frequency);
  }
}

}  // namespace engine::rhythm
