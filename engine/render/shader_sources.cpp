#include "engine/render/shader_sources.h"

namespace engine::shader_sources {

// a_property0 and a_property1 carry the material's per-vertex properties (Shader::
// vertexProperties), the same on the four corners of a quad, hence flat.
const char* const SPRITE_VERTEX = R"(#version 300 es
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 a_property0;
layout(location = 4) in vec4 a_property1;
uniform mat4 u_viewProjection;
out vec2 v_uv;
out vec4 v_color;
flat out vec4 v_property0;
flat out vec4 v_property1;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  v_property0 = a_property0;
  v_property1 = a_property1;
  gl_Position = u_viewProjection * vec4(a_position, 0.0, 1.0);
}
)";

// One triangle that covers the screen, without a vertex buffer.
const char* const FULLSCREEN_VERTEX = R"(#version 300 es
out vec2 v_uv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  v_uv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// u_blend 2 is multiply: a fading sprite tends to white, which multiplies to no change.
const char* const SPRITE_FRAGMENT = R"(#version 300 es
precision mediump float;
uniform sampler2D u_texture;
uniform int u_blend;
uniform float u_alphaCutoff;
in vec2 v_uv;
in vec4 v_color;
out vec4 fragColor;
void main() {
  vec4 c = texture(u_texture, v_uv) * v_color;
  if (c.a <= u_alphaCutoff) discard;
  fragColor = u_blend == 2 ? mix(vec4(1.0), c, c.a) : c;
}
)";

// Rows nearer the top are drawn narrower, centred, as if the sprite leaned back: the row at
// height `up` keeps 1 / (1 + amount * up) of the width (perspectiveRowScale in C++). Its two
// properties come per vertex: slot 0 "_AtlasPosition", slot 1 "_PerspectiveAmount" (in x).
const char* const PERSPECTIVE_FRAGMENT = R"(#version 300 es
precision highp float;
uniform sampler2D u_texture;
uniform int u_blend;
uniform float u_alphaCutoff;
flat in vec4 v_property0;
flat in vec4 v_property1;
in vec2 v_uv;
in vec4 v_color;
out vec4 fragColor;
void main() {
  float amount = v_property1.x;
  vec2 size = vec2(textureSize(u_texture, 0));
  vec4 atlas = v_property0.z > 0.0 ? v_property0 : vec4(0.0, 0.0, size);
  vec2 local = (v_uv * size - atlas.xy) / atlas.zw;
  float scale = 1.0 / (1.0 + amount * (1.0 - local.y));
  float u = 0.5 + (local.x - 0.5) / scale;
  if (amount != 0.0 && (u < 0.0 || u > 1.0)) discard;
  vec2 uv = amount == 0.0 ? v_uv : (atlas.xy + vec2(u, local.y) * atlas.zw) / size;
  vec4 c = texture(u_texture, uv) * v_color;
  if (c.a <= u_alphaCutoff) discard;
  fragColor = u_blend == 2 ? mix(vec4(1.0), c, c.a) : c;
}
)";

const char* const COPY_FRAGMENT = R"(#version 300 es
precision mediump float;
uniform sampler2D u_texture;
in vec2 v_uv;
out vec4 fragColor;
void main() { fragColor = texture(u_texture, v_uv); }
)";

// Keeps what is brighter than the threshold, so only glowing things bloom.
const char* const BLOOM_BRIGHT_FRAGMENT = R"(#version 300 es
precision mediump float;
uniform sampler2D u_texture;
uniform float u_threshold;
in vec2 v_uv;
out vec4 fragColor;
void main() {
  vec3 c = texture(u_texture, v_uv).rgb;
  float brightness = max(c.r, max(c.g, c.b));
  float keep = max(brightness - u_threshold, 0.0) / max(brightness, 0.0001);
  fragColor = vec4(c * keep, 1.0);
}
)";

// Nine-tap Gaussian along u_direction (one texel step).
const char* const BLUR_FRAGMENT = R"(#version 300 es
precision mediump float;
uniform sampler2D u_texture;
uniform vec2 u_direction;
in vec2 v_uv;
out vec4 fragColor;
void main() {
  float w[5] = float[](0.2270270, 0.1945946, 0.1216216, 0.0540541, 0.0162162);
  vec3 sum = texture(u_texture, v_uv).rgb * w[0];
  for (int i = 1; i < 5; ++i) {
    vec2 offset = u_direction * float(i) * 1.5;
    sum += texture(u_texture, v_uv + offset).rgb * w[i];
    sum += texture(u_texture, v_uv - offset).rgb * w[i];
  }
  fragColor = vec4(sum, 1.0);
}
)";

const char* const BLOOM_COMPOSITE_FRAGMENT = R"(#version 300 es
precision mediump float;
uniform sampler2D u_texture;
uniform sampler2D u_bloom;
uniform float u_strength;
in vec2 v_uv;
out vec4 fragColor;
void main() {
  vec4 c = texture(u_texture, v_uv);
  fragColor = vec4(c.rgb + texture(u_bloom, v_uv).rgb * u_strength, c.a);
}
)";

}  // namespace engine::shader_sources
