// Services in the browser: navigator.vibrate, the Wake Lock API, a new tab for URLs, the
// language from navigator.language. The platform is the phone's system ("ios", "android")
// read from navigator, else "web".
#pragma once

#include "engine/services/services.h"

namespace engine {

class WebServices final : public Services {
 public:
  LocalDateTime localNow() const override;
  SystemInfo systemInfo() const override;
  void vibrate() override;
  void setKeepScreenOn(bool on) override;
  void openUrl(std::string_view url) override;
};

}  // namespace engine
