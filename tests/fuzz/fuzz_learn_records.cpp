// Records a person's play adds to the question file: refused, or the file read back by the
// program's own reader holds every record it held before, in order, and then the new one.
#include <string>

#include "fuzz_helper.h"
#include "learn.h"
#include "questions/questions_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace nimbo;
  const auto parts = fuzz::Parts(fuzz::AsText(data, size), 5);
  const std::string questions(parts[0]);
  const std::string key(parts[1]), signature(parts[2]), answer(parts[3]), mps(parts[4]);
  std::string error;
  const auto update = tool::AddLearned(questions, mps, key, "0x0123abcd", {{signature, answer}}, &error);
  if (!update) {
    NIMBO_FUZZ_CHECK(!error.empty());
    return 0;
  }
  QuestionList before;
  QuestionList after;
  ReadQuestionFile(questions, before);
  ReadQuestionFile(update->questions, after);
  NIMBO_FUZZ_CHECK(after.size() == before.size() + static_cast<size_t>(update->added_questions));
  for (size_t i = 0; i < before.size(); ++i) {
    NIMBO_FUZZ_CHECK(after[i].question == before[i].question);
    NIMBO_FUZZ_CHECK(after[i].answer == before[i].answer);
  }
  if (update->added_questions == 1) {
    NIMBO_FUZZ_CHECK(after[before.size()].question == key + ":" + signature);
    NIMBO_FUZZ_CHECK(after[before.size()].answer == answer);
  }
  NIMBO_FUZZ_CHECK(update->mps.compare(0, mps.size(), mps) == 0);
  return 0;
}
