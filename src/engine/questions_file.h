// Reading the question database file ("questions.txt"): 8-bit text read as bytes.
#pragma once

#include <string>
#include <string_view>

#include "app/context.h"
#include "engine/questions.h"

namespace nimbo {

// Replaces `list` with the records of the file's bytes: CR, LF (and NUL) end lines, empty
// lines are skipped, non-empty lines pair up as question then answer, and a final question
// without its answer is dropped. True when at least one record was read.
bool ReadQuestionFile(std::string_view bytes, QuestionList& list);

// As above from a file through ctx.platform.files; false with `list` untouched when the file
// cannot be read.
bool ReadQuestionFile(Context& ctx, const std::string& path, QuestionList& list);

// Loads "questions.txt" from the program's folder into ctx.questions and sets
// ctx.questionsLoaded to whether any record was read. The new list is built aside and published
// whole, so a scan on another thread never sees a half-built list.
bool LoadQuestions(Context& ctx);

}  // namespace nimbo
