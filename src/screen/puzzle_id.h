// Which puzzle is on screen: a picture key looked up in the puzzle file, or a vote of the
// clue lines against the whole question database.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "gfx/image.h"
#include "platform/platform.h"
#include "questions/signature_index.h"
#include "screen/model.h"
#include "screen/search_memo.h"

namespace nimbo {

// The bytes of "mps.txt", read afresh; nullopt when it is missing, unreadable or over
// kMaxPuzzleFileBytes, all of which read as an empty file.
std::optional<std::string> ReadPuzzleFile(platform::Files& files);

// Lends the question database as published, its lines with their index, to `use` for the length
// of the call. The database belongs to the engine; the vote only reads it.
using QuestionLines = std::function<void(const std::function<void(const IndexedLines& lines)>& use)>;

// "0x%08x" of the hash of the picture region, or "unknown". With a `memo`, a region equal to the
// one last hashed there is not hashed again.
std::string PictureKey(const PixelImage& frame, Point origin, HashMemo* memo = nullptr);

// The votes by record key: how many pairs of a clue line and a record with that key are similar
// at the vote's threshold. The keys are views into the lent lines.
std::unordered_map<std::string_view, int64_t> VoteCounts(const IndexedLines& lines,
                                                         std::span<const std::string> clue_lines);

// Votes with every clue line against every record; the name with the most matches wins,
// the earlier file line on a tie. Lowers VotePending.
void VoteForPuzzle(platform::Files& files, const QuestionLines& questions, ScanResults& scan);

// Runs the vote when due, then the picture lookup. Returns the picture key in effect;
// "unknown" means the scan must stop.
// The backslash key (read from `input`) forces a vote.
// `memo` as for PictureKey.
std::string IdentifyPuzzle(platform::Input& input, platform::Files& files, const QuestionLines& questions,
                           const PixelImage& frame, Point origin, ScanResults& scan,
                           HashMemo* memo = nullptr);

}  // namespace nimbo
