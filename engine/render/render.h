// The renderer's public face: include this one header. Start with SpriteRenderer and Camera for
// world drawing; the UI draws through DrawList + Renderer::draw() in an overlay, with Font and
// layoutText() for its text.
#pragma once

#include "engine/render/camera.h"           // Camera, BloomSettings, CameraClear
#include "engine/render/draw_list.h"        // DrawList, DrawState, SortKey, MaskInteraction
#include "engine/render/drawable.h"         // Drawable, sorting layers
#include "engine/render/font.h"             // Font, Glyph
#include "engine/render/graphics_info.h"    // GraphicsInfo, graphicsInfo()
#include "engine/render/graphics_memory.h"  // GraphicsMemory, graphicsMemory()
#include "engine/render/image.h"            // Image, decodePng, writePng
#include "engine/render/material.h"         // Material, Shader, BlendMode, Vec4
#include "engine/render/particle_system.h"  // ParticleSystem, ParticleSettings
#include "engine/render/renderer.h"         // Renderer, FrameStats
#include "engine/render/screen.h"           // screenSize()
#include "engine/render/sprite.h"           // Sprite, SpriteAtlas, PIXELS_PER_UNIT
#include "engine/render/sprite_renderer.h"  // SpriteRenderer, SpriteMask
#include "engine/render/text_layout.h"      // layoutText, TextStyle, TextLayout
#include "engine/render/text_mesh.h"        // TextMesh, TextAnchor
#include "engine/render/texture.h"          // Texture
