// The kill test's child: a session of the game on the desktop's SQLite store that plays the
// short songs with autoplay and, between them, records best results, purchases and settings
// through the game's own classes, each change journaled before and after (progress_journal.h).
// It runs until it is killed.
#pragma once

#include <filesystem>

namespace game::autoplay {

inline constexpr char STORE_FILE[] = "preferences.sqlite";
inline constexpr char JOURNAL_FILE[] = "journal";

/// Plays and records in `folder` until killed; `run` seeds it and numbers its changes. Answers
/// 3 when the store or the journal cannot be used.
int runCrashChild(const std::filesystem::path& folder, int run);

}  // namespace game::autoplay
