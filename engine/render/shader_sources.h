// The renderer's GLSL ES 3.00 sources. One dialect serves GL ES 3.0 and WebGL2.
#pragma once

namespace engine::shader_sources {

extern const char* const SPRITE_VERTEX;
extern const char* const FULLSCREEN_VERTEX;
extern const char* const SPRITE_FRAGMENT;
extern const char* const PERSPECTIVE_FRAGMENT;
extern const char* const COPY_FRAGMENT;
extern const char* const BLOOM_BRIGHT_FRAGMENT;
extern const char* const BLUR_FRAGMENT;
extern const char* const BLOOM_COMPOSITE_FRAGMENT;

}  // namespace engine::shader_sources
