// The screen's size in pixels: the renderer's drawable when one exists, else the size a
// headless run chose (1080 × 1920 portrait by default).
#pragma once

namespace engine {

struct ScreenSize {
  int width = 1080;
  int height = 1920;
};

ScreenSize screenSize();
/// The size reported while no renderer exists (tests that need another screen set it).
void setHeadlessScreenSize(ScreenSize size);

}  // namespace engine
