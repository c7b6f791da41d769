// Which puzzle is on screen: a picture key looked up in the puzzle file, or a vote of the
// clue lines against the whole question database.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screen/game_screen.h"

namespace nimbo {

// The lines of "mps.txt" as text mode reads them: a line ends at LF or CR LF, neither being
// part of it. A missing file reads as empty.
std::vector<std::string> ReadPuzzleFileLines(Context& ctx);

// Lines that take part in a vote: at least 6 characters and holding a ':'.
std::vector<std::string> VoteNames(const std::vector<std::string>& lines);
// The key of the first line that holds `picture_key`, is not empty and holds a ':'; nullopt
// when no line does.
std::optional<std::string> LookUpPictureKey(const std::vector<std::string>& lines,
                                            std::string_view picture_key);

// "0x%08x" of the hash of the picture region, or "unknown".
std::string PictureKey(GameScreen& screen);

// Votes with every clue line against every record; the name with the most matches wins,
// the earlier file line on a tie. Lowers VotePending.
void VoteForPuzzle(GameScreen& screen);

// Runs the vote when due, then the picture lookup. Returns the picture key in effect;
// "unknown" means the scan must stop.
std::string IdentifyPuzzle(GameScreen& screen);

}  // namespace nimbo
