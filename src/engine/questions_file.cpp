/*
 * Reads questions.txt as pairs of non-empty lines, question then answer, into a fresh list and
 * publishes it whole into the QuestionDb. The byte parser splits on CR, LF or NUL and skips empty
 * lines, so blank lines never shift the pairing. LoadQuestions lowers questionsLoaded, calls
 * pump_wait, reads and parses the file, publishes the list and only then raises the flag.
 */
#include "engine/questions_file.h"

#include <memory>

namespace nimbo {

namespace {

bool EndsLine(char c) {
  return c == '\r' || c == '\n' || c == '\0';
}

}  // namespace

bool ReadQuestionFile(std::string_view bytes, QuestionList& list) {
  list.clear();
  std::string question;
  size_t lines = 0;
  size_t pos = 0;
  // Every line is read, the last one too when no line end follows it.
  while (pos < bytes.size()) {
    size_t end = pos;
    while (end < bytes.size() && !EndsLine(bytes[end])) ++end;
    // Each line-end byte is stepped over on its own, so "a\r\n\r\nb\n" gives one record: question
    // "a", answer "b".
    if (end == pos) {
      ++pos;
      continue;
    }
    std::string line(bytes.substr(pos, end - pos));
    // An even count of lines seen so far marks a question line; a last question with no answer
    // line after it is never added.
    if (lines % 2 == 0) {
      question = std::move(line);
    } else {
      qna record;
      record.question = std::move(question);
      record.answer = std::move(line);
      list.push_back(std::move(record));
    }
    ++lines;
    pos = end;
  }
  // True only when at least one record was read, so a file of only question lines counts as not
  // loaded.
  return !list.empty();
}

bool ReadQuestionFile(platform::Files& files, const std::string& path, QuestionList& list) {
  const auto bytes = files.Read(path);
  if (!bytes) return false;
  return ReadQuestionFile(*bytes, list);
}

bool LoadQuestions(platform::Files& files, QuestionDb& questions, std::atomic<bool>& questionsLoaded,
                   const PumpWaitFn& pump_wait) {
  const std::string path = files.Join(files.ProgramFolder(), "questions.txt");
  questionsLoaded = false;
  pump_wait(200);
  auto fresh = std::make_shared<QuestionList>();
  const auto bytes = files.Read(path);
  // When the file cannot be read, the old list stays published and questionsLoaded stays low.
  if (!bytes) return false;
  const bool loaded = ReadQuestionFile(*bytes, *fresh);
  // Published even when parsing found nothing, so a file without records replaces the old list
  // with an empty one.
  questions.Publish(std::move(fresh));
  // Raised only after Publish, so a reader that sees the flag high finds the new list.
  questionsLoaded = loaded;
  return loaded;
}

}  // namespace nimbo
