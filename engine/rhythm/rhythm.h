// The rhythm library's one header for the game: analysis, data, player and events.
#pragma once

#include "engine/rhythm/analysis.h"
#include "engine/rhythm/rhythm_analyzer.h"
#include "engine/rhythm/rhythm_data.h"
#include "engine/rhythm/rhythm_event_provider.h"
#include "engine/rhythm/rhythm_player.h"
