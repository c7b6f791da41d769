// nimbo questions: the records of a question file as the program reads them.
#include <algorithm>
#include <cstdio>

#include "args.h"
#include "data_checks.h"
#include "linux/read_file.h"
#include "questions/questions_file.h"

namespace nimbo::tool {
namespace {

// Reads one question file, capped at kMaxQuestionFileBytes, and refuses it with
// QuestionFileProblem's reason. It then parses the file with ReadQuestionFile and prints the
// record count, followed by one question TAB answer line per record. ReadWholeFile only turns a
// failed read into a UsageError naming the path; the content check is done in RunQuestions.
std::string ReadWholeFile(const std::string& path) {
  auto file = linux_backend::ReadFileAtMost(path, kMaxQuestionFileBytes);
  if (!file.bytes) throw UsageError{"cannot read " + path + ": " + file.error};
  return std::move(*file.bytes);
}

int RunQuestions(const Args& words) {
  const ParsedArgs args(words, {}, 1, 1);
  std::string bytes = ReadWholeFile(args.positional()[0]);
  if (const std::string problem = QuestionFileProblem(bytes); !problem.empty()) {
    throw UsageError{args.positional()[0] + ": " + problem};
  }
  QuestionList list;
  // The return value is ignored here: a file with no record prints 0 and exits 0, where publish
  // refuses it.
  ReadQuestionFile(std::move(bytes), list);
  std::printf("%zu\n", list.size());
  for (const qna r : list) {
    // fwrite with explicit sizes prints each field as it is, embedded NUL bytes included, where
    // printf with %s would stop at the first one.
    std::fwrite(r.question.data(), 1, r.question.size(), stdout);
    std::fputc('\t', stdout);
    std::fwrite(r.answer.data(), 1, r.answer.size(), stdout);
    std::fputc('\n', stdout);
  }
  return 0;
}

}  // namespace

NIMBO_COMMAND(questions, "questions", "questions FILE",
              "the records of a question file as the program reads them",
              "Prints the record count, then one line per record: question TAB answer.\n"
              "  FILE\n"
              "      a question database (questions.txt, as nimbo practice data DIR writes it): text\n"
              "      lines (CR, LF or CR LF; bytes above 127 kept as they are), empty lines skipped, each\n"
              "      question line KEY:SIGNATURE followed by its answer line; a last question without an\n"
              "      answer is dropped. A file with control bytes (a picture, say) or a question line\n"
              "      without ':' is refused\n",
              RunQuestions);

}  // namespace nimbo::tool
