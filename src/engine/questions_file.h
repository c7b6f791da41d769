// Reading the question database file ("questions.txt"): 8-bit text read as bytes.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/questions.h"
#include "platform/platform.h"

namespace nimbo {

// Replaces `list` with the records of the file's bytes: CR, LF (and NUL) end lines, empty
// lines are skipped, non-empty lines pair up as question then answer, and a final question
// without its answer is dropped. True when at least one record was read.
bool ReadQuestionFile(std::string_view bytes, QuestionList& list);

// As above from a file; false with `list` untouched when the file cannot be read.
bool ReadQuestionFile(platform::Files& files, const std::string& path, QuestionList& list);

// The program's PumpWait: waits `ms` milliseconds, dispatching messages meanwhile.
using PumpWaitFn = std::function<void(uint32_t ms)>;

// Lowers `questionsLoaded`, waits 200 ms with `pump_wait`, then loads "questions.txt" from the
// program's folder into `questions` and sets `questionsLoaded` to whether any record was read.
// The new list is built aside and published whole, so a scan on another thread never sees a
// half-built list.
bool LoadQuestions(platform::Files& files, QuestionDb& questions, std::atomic<bool>& questionsLoaded,
                   const PumpWaitFn& pump_wait);

}  // namespace nimbo
