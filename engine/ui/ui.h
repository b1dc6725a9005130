// engine/ui: the one header the game includes for its interface. A Canvas holds a tree of
// RectTransforms with Images, Texts, Buttons, ScrollRects, Sliders, CanvasGroups, Animators
// and CircularProgressBars; the Raycaster is the hit test and the EventSystem (run by
// UiSystem) turns pointers into clicks and drags.
#pragma once

#include "engine/ui/animation_clip.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/circular_progress_bar.h"
#include "engine/ui/event.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer.h"
#include "engine/ui/raycaster.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_tweens.h"
#include "engine/ui/vertical_layout_group.h"
