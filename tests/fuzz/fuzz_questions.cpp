// The question file against a plain reading of its rules: the same records, each line free of
// line ends, and the list never more than twice the file.
#include <string>
#include <vector>

#include "fuzz_helper.h"
#include "plain_question_lines.h"
#include "questions/questions_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace nimbo;
  const std::string_view bytes = fuzz::AsText(data, size);
  const std::vector<std::string> lines = test::NonEmptyLines(bytes);
  QuestionList list;
  list.Add("stale", "record");
  const bool read = ReadQuestionFile(std::string(bytes), list);
  NIMBO_FUZZ_CHECK(read == (lines.size() >= 2));
  NIMBO_FUZZ_CHECK(HoldsQuestionRecord(bytes) == read);
  NIMBO_FUZZ_CHECK(list.size() == lines.size() / 2);
  for (size_t i = 0; i < list.size(); ++i) {
    NIMBO_FUZZ_CHECK(list[i].question == lines[2 * i]);
    NIMBO_FUZZ_CHECK(list[i].answer == lines[2 * i + 1]);
  }
  // The file's buffer (a short string's is inline) and four bytes a record.
  NIMBO_FUZZ_CHECK(list.MemoryBytes() <= 2 * size + 32);
  return 0;
}
