// Which puzzle is on screen: a picture key looked up in the puzzle file, or a vote of the
// clue lines against the whole question database.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "gfx/image.h"
#include "platform/platform.h"
#include "screen/model.h"

namespace nimbo {

// The bytes of "mps.txt", read afresh; nullopt when it is missing, unreadable or over
// kMaxPuzzleFileBytes, all of which read as an empty file.
std::optional<std::string> ReadPuzzleFile(platform::Files& files);

// Calls `each` with the question line of every record of the question database, in order.
// The database belongs to the engine; the vote only reads its lines.
using QuestionLines = std::function<void(const std::function<void(std::string_view question)>& each)>;

// "0x%08x" of the hash of the picture region, or "unknown".
std::string PictureKey(const PixelImage& frame, Point origin);

// Votes with every clue line against every record; the name with the most matches wins,
// the earlier file line on a tie. Lowers VotePending.
void VoteForPuzzle(platform::Files& files, const QuestionLines& questions, ScanResults& scan);

// Runs the vote when due, then the picture lookup. Returns the picture key in effect;
// "unknown" means the scan must stop.
// The backslash key (read from `input`) forces a vote.
std::string IdentifyPuzzle(platform::Input& input, platform::Files& files, const QuestionLines& questions,
                           const PixelImage& frame, Point origin, ScanResults& scan);

}  // namespace nimbo
