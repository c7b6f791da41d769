// Which puzzle is on screen: a picture key looked up in the puzzle file, or a vote of the
// clue lines against the whole question database.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "screen/game_screen.h"

namespace nimbo {

// The bytes of "mps.txt", read afresh; nullopt when it is missing, unreadable or over
// kMaxPuzzleFileBytes, all of which read as an empty file.
std::optional<std::string> ReadPuzzleFile(Context& ctx);

// "0x%08x" of the hash of the picture region, or "unknown".
std::string PictureKey(GameScreen& screen);

// Votes with every clue line against every record; the name with the most matches wins,
// the earlier file line on a tie. Lowers VotePending.
void VoteForPuzzle(GameScreen& screen);

// Runs the vote when due, then the picture lookup. Returns the picture key in effect;
// "unknown" means the scan must stop.
std::string IdentifyPuzzle(GameScreen& screen);

}  // namespace nimbo
