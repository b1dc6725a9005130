// ScrollingNode: one row of the scrolling track — a beat line, a half line, a
// countdown mark, a dot with its detector, or the finish line. Created and dropped by the
// scheduler; the scene objects it names belong to the game scene.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/ref.h"
#include "game/gameplay/motion_control.h"
#include "game/gameplay/motion_detector.h"

namespace engine {
class SceneObject;
}

namespace game {

class ScrollingDot;  // a dot of the visual subsystem

class ScrollingNode {
 public:
  ScrollingNode() = default;

  std::string id;                  ///< "<beat>-<part>" of the entry; "" for rows without one
  float maxPerspectiveAmount = 0;  ///< dot's perspective factor when closest
  std::shared_ptr<ScrollingDot> gridNode;         ///< the dot, or none
  engine::Ref<engine::SceneObject> gridLine;      ///< separator or half line, or none
  engine::Ref<engine::SceneObject> label;         ///< countdown number, or none
  engine::Ref<engine::SceneObject> measureLabel;  ///< debug beat number, or none
  engine::Ref<engine::SceneObject> finishLine;    ///< finish line, or none
  bool halfBeat = false;                          ///< copied from the entry's `half`
  int32_t halfBeatPart = 0;                       ///< copied from the entry's `part`
  int32_t beatNumber = -1;                        ///< beat on which the row was created
  float timestamp = 0;            ///< seconds of audio at which the row reaches the player
  bool affectedByOffset = false;  ///< drawn with the long-run display offset
  float initialAddOffset = 0;     ///< seconds added to timestamp for drawing
  float currentRemoveOffset = 0;  ///< seconds subtracted from timestamp for drawing
  bool accelerometerEventsEnabled = false;         ///< the detector is being fed samples
  float timestampStart = 0;                        ///< seconds, judging window opens
  float timestampEnd = 0;                          ///< seconds, judging window closes
  std::shared_ptr<MotionControl> motionControl;    ///< the node's own copy of its entry
  std::shared_ptr<MotionDetector> motionDetector;  ///< the detector judging the entry
  float expirationTimestamp = 0;                   ///< seconds, entry time plus one beat
  bool completed = false;                          ///< the movement was made in time
  bool missed = false;                             ///< the window closed without the movement
  bool disabled = false;                           ///< drawn fully transparent
  bool temporary = false;                          ///< a separator row created during a long run
  int32_t removeCount = 0;                         ///< updates since removable; dropped above 9
};

}  // namespace game
