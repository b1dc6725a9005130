// The desktop backend's events on SDL's offscreen driver: which of them end the game (the
// window's close among them), Escape reaching the input as the game's "back", and the window
// size that $FLICKBEAT_WINDOW_SIZE asks for.
#include "engine/platform/sdl/sdl_backend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>

#include "engine/core/input.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// Opens a real backend on the offscreen driver, pushes hand-made SDL events into the queue and
// polls them into an Input, then looks at the quit request or the key state. The driver is chosen
// once, before the first test of the suite, because SDL reads the variable when its video part
// starts. Each test polls once before pushing, since opening a window queues events of its own.
// The WindowSize tests need no window: they check the parser and the settings read from the
// environment.
class SdlBackendTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }

  static std::unique_ptr<SdlBackend> openHidden() {
    return SdlBackend::open({"sdl backend test", 64, 64, false, false, false});
  }
};

// The event carries the ID of the backend's own window, so it looks like one that SDL sent for
// that window.
SDL_Event windowEvent(SdlBackend& backend, SDL_WindowEventID id) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = static_cast<Uint8>(id);
  event.window.windowID = SDL_GetWindowID(backend.window().window());
  return event;
}

// Type and state are set to agree. Of the key's description only the keycode is filled in; the
// scancode stays zero.
SDL_Event keyEvent(SDL_Keycode key, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.sym = key;
  return event;
}

TEST_F(SdlBackendTest, TheWindowsCloseAndTheQuitEventEndTheGameAndNothingElseDoes) {
  struct Case {
    const char* name;
    std::function<SDL_Event(SdlBackend&)> event;
    bool quits;
  };
  const Case cases[] = {
      {"quit", [](SdlBackend&) { return SDL_Event{SDL_QUIT}; }, true},
      {"window close", [](SdlBackend& b) { return windowEvent(b, SDL_WINDOWEVENT_CLOSE); }, true},
      {"focus lost", [](SdlBackend& b) { return windowEvent(b, SDL_WINDOWEVENT_FOCUS_LOST); },
       false},
      {"escape", [](SdlBackend&) { return keyEvent(SDLK_ESCAPE, true); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case opens its own backend, so a quit request in one cannot colour the next.
    auto backend = openHidden();
    ASSERT_TRUE(backend) << "no GL ES 3.0 context on SDL's offscreen driver";
    Input input;
    backend->pollInput(input);  // drops what the window's opening queued
    ASSERT_FALSE(backend->quitRequested());
    SDL_Event event = c.event(*backend);
    // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
    // value on error. Without this check a lost event would pass for one that does not quit.
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    backend->pollInput(input);
    EXPECT_EQ(backend->quitRequested(), c.quits);
  }
}

TEST_F(SdlBackendTest, EscapeReachesTheInputAsAPress) {
  auto backend = openHidden();
  ASSERT_TRUE(backend);
  Input input;
  backend->pollInput(input);
  // Press and release arrive in the same poll. The press must still be seen for this frame
  // although the key is no longer held at its end; otherwise a quick tap would be lost.
  SDL_Event down = keyEvent(SDLK_ESCAPE, true);
  SDL_Event up = keyEvent(SDLK_ESCAPE, false);
  SDL_PushEvent(&down);
  SDL_PushEvent(&up);
  backend->pollInput(input);
  EXPECT_TRUE(input.keyPressedThisFrame(Key::ESCAPE));
  EXPECT_FALSE(input.keyHeld(Key::ESCAPE));
}

// Both ends of the range are tried on either side: 64 and 16384 are accepted, 63 and 16385
// refused. The whole text has to match, so spaces, a sign, a missing number or a third one give
// nullopt.
TEST(WindowSize, IsReadAsWidthByHeightWithinBounds) {
  struct Case {
    const char* text;
    std::optional<WindowSize> size;
  };
  const Case cases[] = {
      {"1280x800", WindowSize{1280, 800}},
      {"1080x1920", WindowSize{1080, 1920}},
      {"64x16384", WindowSize{64, 16384}},
      {"1280", std::nullopt},
      {"1280x", std::nullopt},
      {"x800", std::nullopt},
      {"1280x800x2", std::nullopt},
      {"-1280x800", std::nullopt},
      {"63x800", std::nullopt},
      {"1280 x 800", std::nullopt},
      {"16385x800", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto size = parseWindowSize(c.text);
    // Stops the case on a mismatch, so the block below reads c.size only when it holds a value.
    ASSERT_EQ(size.has_value(), c.size.has_value());
    if (size) {
      EXPECT_EQ(size->width, c.size->width);
      EXPECT_EQ(size->height, c.size->height);
    }
  }
}

TEST(WindowSize, TheEnvironmentSizesTheWindowAndABadValueKeepsTheDefault) {
  // The fallback is compared with a default-built WindowSettings, so the test holds when the
  // default size changes.
  const WindowSettings defaults;
  setenv("FLICKBEAT_WINDOW_SIZE", "1280x800", 1);
  const WindowSettings asked = windowSettingsFromEnvironment();
  EXPECT_EQ(asked.width, 1280);
  EXPECT_EQ(asked.height, 800);
  setenv("FLICKBEAT_WINDOW_SIZE", "wide", 1);
  // Created after the valid size was read, so it captures only what the bad value logs.
  LogCapture log;
  const WindowSettings bad = windowSettingsFromEnvironment();
  EXPECT_EQ(bad.width, defaults.width);
  EXPECT_EQ(bad.height, defaults.height);
  EXPECT_TRUE(log.contains("FLICKBEAT_WINDOW_SIZE \"wide\" is not WIDTHxHEIGHT"));
  // The environment belongs to the whole process; a leftover value would reach later tests.
  unsetenv("FLICKBEAT_WINDOW_SIZE");
}

}  // namespace
}  // namespace engine
