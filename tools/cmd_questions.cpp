// nimbo questions: the records of a question file as the program reads them.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "args.h"
#include "engine/questions_file.h"

namespace nimbo::tool {
namespace {

std::string ReadWholeFile(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) throw UsageError{"cannot read " + path + ": is a directory"};
  std::ifstream in(path, std::ios::binary);
  if (!in) throw UsageError{"cannot read " + path + ": " + std::strerror(errno)};
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) throw UsageError{"cannot read " + path};
  return bytes.str();
}

int RunQuestions(const Args& words) {
  const ParsedArgs args(words, {}, 1, 1);
  QuestionList list;
  ReadQuestionFile(ReadWholeFile(args.positional()[0]), list);
  std::printf("%zu\n", list.size());
  for (const qna& r : list) {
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
