// Which puzzle is on screen: a picture key looked up in the puzzle file, or a vote of the
// clue lines against the whole question database.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/image.h"
#include "platform/platform.h"
#include "screen/model.h"

namespace nimbo {

// The lines of "mps.txt" as text mode reads them: a line ends at LF or CR LF, neither being
// part of it. A missing file reads as empty.
std::vector<std::string> ReadPuzzleFileLines(platform::Files& files);

// Calls `each` with the question line of every record of the question database, in order.
// The database belongs to the engine; the vote only reads its lines.
using QuestionLines = std::function<void(const std::function<void(std::string_view question)>& each)>;

// Lines that take part in a vote: at least 6 characters and holding a ':'.
std::vector<std::string> VoteNames(const std::vector<std::string>& lines);
// The key of the first line that holds `picture_key`, is not empty and holds a ':'; nullopt
// when no line does.
std::optional<std::string> LookUpPictureKey(const std::vector<std::string>& lines,
                                            std::string_view picture_key);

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
