// Charts from scores: the drum hits of the arrangement become the moves of the song file.
// kick -> forward ("poum", every n-th a "diamond"), snare -> towards the player ("tchic"),
// claps and tom fills -> "left"/"right" in turn, a riser -> "up" at the next section's start.
// A tier only gets the moves taught up to it; tier 1 never has two moves on one beat.
#pragma once

#include <string>
#include <vector>

#include "game/gameplay/motion_control.h"
#include "game/songs/song_data.h"
#include "tools/compose/arrange.h"
#include "tools/compose/score.h"

namespace compose {

/// The moves a tier may use: tier 1 forward (and diamonds), 2 adds towards the player,
/// 3 left and right, 4 up.
std::vector<std::string> movesOfTier(int tier);

/// The flat list of moves, in beat order, before it is cut into sections.
std::vector<game::MotionControl> chartMoves(const Score& score, const Arrangement& arrangement);

/// The whole song record (the content of its song file); `audioSeconds` is the length of the
/// rendered audio.
game::SongData buildSongData(const Score& score, const Arrangement& arrangement,
                             double audioSeconds);

}  // namespace compose
