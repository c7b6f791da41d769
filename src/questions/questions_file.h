// Reading the question database file ("questions.txt"): 8-bit text read as bytes.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "questions/questions.h"

namespace nimbo {

// The largest question file read. The live database runs to about 100k records of 1.5 KB
// (150 MB); a larger file is refused before it is read, as one that cannot be opened is. Loaded,
// a file costs at most twice its size (the list's offsets are 32-bit, so the limit must stay
// below 4 GiB).
constexpr size_t kMaxQuestionFileBytes = size_t{256} << 20;

// Replaces `list` with the records of the file's bytes: CR, LF (and NUL) end lines, empty
// lines are skipped, non-empty lines pair up as question then answer, and a final question
// without its answer is dropped. True when at least one record was read. The bytes become the
// list's buffer; more than kMaxQuestionFileBytes read as no records.
bool ReadQuestionFile(std::string bytes, QuestionList& list);

// As above from a file; false with `list` untouched when the file cannot be read or is over the
// limit.
bool ReadQuestionFile(platform::Files& files, const std::string& path, QuestionList& list);

// Whether the bytes hold at least one record, without building the list.
bool HoldsQuestionRecord(std::string_view bytes);

// The program's PumpWait: waits `ms` milliseconds, dispatching messages meanwhile.
using PumpWaitFn = std::function<void(uint32_t ms)>;

// Lowers `questionsLoaded`, waits 200 ms with `pump_wait`, then loads "questions.txt" from the
// program's folder into `questions` and sets `questionsLoaded` to whether any record was read.
// The new list is built aside and published whole, so a scan on another thread never sees a
// half-built list. A file that cannot be read or is over the limit leaves the flag down.
bool LoadQuestions(platform::Files& files, QuestionDb& questions, std::atomic<bool>& questionsLoaded,
                   const PumpWaitFn& pump_wait);

}  // namespace nimbo
