// Reading one instrument's sound from JSON, shared by the song scores and the effects file.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "tools/compose/score.h"

namespace compose {

/// The instrument `name` described by `entry` ({"type": ..., and the sound's keys}); the
/// defaults depend on the type. Throws std::runtime_error naming the instrument and the key.
Instrument parseInstrument(const std::string& name, const nlohmann::json& entry);

/// Throws naming `where` when `object` has a key outside `allowed`.
void checkKeys(const nlohmann::json& object, const std::vector<std::string>& allowed,
               const std::string& where);

}  // namespace compose
