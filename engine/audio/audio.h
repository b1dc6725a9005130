// The audio module's one header for the game: clips, sources, the mixer and its outputs, and
// the volume tween.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_output.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/audio_tweens.h"
#include "engine/audio/clip_decoder.h"
#include "engine/audio/clip_load.h"
#include "engine/audio/mixer.h"
