// CircularProgressBar: a ring that fills clockwise from the top with a value from 0 to 100,
// over a full background ring, with a text in its centre. In countdown mode the ring and the
// text take the ring colour and the background its own colour (the game-over countdown).
// It builds its three children ("Background", "Ring", "Label") when added.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine::ui {

class Image;
class Text;

class CircularProgressBar : public Component {
 public:
  /// 0-100; clamped.
  float value() const { return value_; }
  void setValue(float value);
  const std::string& text() const;
  void setText(std::string text);

  /// Switches to countdown colours: the ring and the text in `ring`, the background ring in
  /// `background`.
  void setCountdownMode(Color ring, Color background);
  bool countdownMode() const { return countdown_; }

  Image& ring() const { return *ring_; }
  Image& background() const { return *background_; }
  Text& label() const { return *label_; }

 protected:
  void awake() override;

 private:
  Ref<Image> background_;
  Ref<Image> ring_;
  Ref<Text> label_;
  float value_ = 0;
  bool countdown_ = false;
};

}  // namespace engine::ui
