// engine/input: the one header the game includes for input. Touches, mouse, keys, per-step
// acceleration samples and the gyroscope come from engine::input() (engine/core/input.h);
// this module adds the desktop motion synthesiser, trace playback and the development flag.
#pragma once

#include "engine/core/input.h"
#include "engine/input/development.h"
#include "engine/input/motion_synth.h"
#include "engine/input/motion_trace.h"
