// nimbo questions: the records of a question file as the program reads them.
#include <algorithm>
#include <cstdio>

#include "args.h"
#include "linux/read_file.h"
#include "questions/questions_file.h"

namespace nimbo::tool {
namespace {

std::string ReadWholeFile(const std::string& path) {
  auto file = linux_backend::ReadFileAtMost(path, kMaxQuestionFileBytes);
  if (!file.bytes) throw UsageError{"cannot read " + path + ": " + file.error};
  return std::move(*file.bytes);
}

// The line that `pos` is on, counting CR LF, CR and LF as one line end each.
size_t LineOf(std::string_view bytes, size_t pos) {
  size_t line = 1;
  for (size_t i = 0; i < pos; ++i) {
    if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n'))) ++line;
  }
  return line;
}

// Why the bytes are not a question database, or "" when they are one: text (no control byte
// but tab, CR and LF; bytes above 127 are Latin-1 letters) whose non-empty lines pair up as a
// question "KEY:SIGNATURE" and its answer. The program's reader takes any bytes, so a picture
// or a packed file would show as hundreds of records of noise.
std::string NotQuestionText(std::string_view bytes) {
  const auto control = std::find_if(bytes.begin(), bytes.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u < 0x20 && c != '\t' && c != '\r' && c != '\n') || u == 0x7F;
  });
  if (control != bytes.end()) {
    const auto pos = static_cast<size_t>(control - bytes.begin());
    char byte[8];
    std::snprintf(byte, sizeof byte, "0x%02x", static_cast<unsigned char>(*control));
    return "not a text file: control byte " + std::string(byte) + " on line " +
           std::to_string(LineOf(bytes, pos)) + " (offset " + std::to_string(pos) + ")";
  }
  bool question = true;  // what the next non-empty line is
  for (size_t pos = 0; pos < bytes.size();) {
    const size_t end = std::min(bytes.find_first_of("\r\n", pos), bytes.size());
    if (end > pos) {
      if (question && bytes.substr(pos, end - pos).find(':') == std::string_view::npos) {
        return "not a question file: line " + std::to_string(LineOf(bytes, pos)) +
               " should be a question KEY:SIGNATURE but has no ':'";
      }
      question = !question;
    }
    pos = end + 1;
  }
  return "";
}

int RunQuestions(const Args& words) {
  const ParsedArgs args(words, {}, 1, 1);
  std::string bytes = ReadWholeFile(args.positional()[0]);
  if (const std::string problem = NotQuestionText(bytes); !problem.empty()) {
    throw UsageError{args.positional()[0] + ": " + problem};
  }
  QuestionList list;
  ReadQuestionFile(std::move(bytes), list);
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
