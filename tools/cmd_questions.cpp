// nimbo questions: the records of a question file as the program reads them.
#include <cstdio>

#include "args.h"
#include "engine/questions_file.h"
#include "linux/read_file.h"

namespace nimbo::tool {
namespace {

std::string ReadWholeFile(const std::string& path) {
  auto file = linux_backend::ReadFileAtMost(path, kMaxQuestionFileBytes);
  if (!file.bytes) throw UsageError{"cannot read " + path + ": " + file.error};
  return std::move(*file.bytes);
}

int RunQuestions(const Args& words) {
  const ParsedArgs args(words, {}, 1, 1);
  QuestionList list;
  ReadQuestionFile(ReadWholeFile(args.positional()[0]), list);
  std::printf("%zu\n", list.size());
  for (const qna r : list) {
    std::fwrite(r.question.data(), 1, r.question.size(), stdout);
    std::fputc('\t', stdout);
    std::fwrite(r.answer.data(), 1, r.answer.size(), stdout);
    std::fputc('\n', stdout);
  }
  return 0;
}

}  // namespace

NIMBO_COMMAND(questions, "questions", "questions FILE", RunQuestions);

}  // namespace nimbo::tool
