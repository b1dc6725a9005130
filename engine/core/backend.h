// The interface each platform (headless, desktop, web) implements for the App's frame.
// Preferences, services and audio output are installed by the platform into their own modules
// (engine::setPreferenceStore, engine::setServices, the audio module's output), so core/
// depends on none of them.
#pragma once

#include <optional>
#include <string_view>

namespace engine {

class Input;

class Backend {
 public:
  virtual ~Backend() = default;
  /// "headless", "desktop" or "web".
  virtual std::string_view name() const = 0;
  /// Starts a new frame and answers the real clock at its start, in seconds.
  virtual double beginFrame() = 0;
  /// The real clock now, in seconds, on the same origin as beginFrame().
  virtual double now() const = 0;
  /// Delivers the touches, keys, mouse events and acceleration samples that arrived.
  virtual void pollInput(Input& input) = 0;
  /// Shows the drawn frame.
  virtual void present() {}
  /// A focus change since the last call: true when the app lost the focus.
  virtual std::optional<bool> takePauseChange() { return std::nullopt; }
  /// The user closed the window (or the page).
  virtual bool quitRequested() const { return false; }
};

}  // namespace engine
