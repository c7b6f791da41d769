#include "questions/questions_file.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace nimbo {

namespace {

bool EndsLine(char c) {
  return c == '\r' || c == '\n' || c == '\0';
}

// The first CR, LF or NUL at or after `pos`, or the end. Lines are long (a signature is over a
// kilobyte), so sixteen bytes are looked at per step where the processor allows.
size_t LineEnd(std::string_view bytes, size_t pos) {
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i nul = _mm_setzero_si128();
  for (; pos + 16 <= bytes.size(); pos += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + pos));
    const __m128i ends =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)), _mm_cmpeq_epi8(v, nul));
    const int mask = _mm_movemask_epi8(ends);
    if (mask != 0) return pos + static_cast<size_t>(std::countr_zero(static_cast<unsigned>(mask)));
  }
#endif
  while (pos < bytes.size() && !EndsLine(bytes[pos])) ++pos;
  return pos;
}

// Calls `line(begin, end)` for every non-empty line, the last one too when no line end follows
// it; stops early when `line` returns false.
template <typename Visit>
void ForEachLine(std::string_view bytes, Visit line) {
  size_t pos = 0;
  while (pos < bytes.size()) {
    const size_t end = LineEnd(bytes, pos);
    if (end == pos) {
      ++pos;
      continue;
    }
    if (!line(pos, end)) return;
    pos = end;
  }
}

}  // namespace

qna QuestionList::operator[](size_t i) const {
  const size_t start = starts_[i];
  const char* text = text_.data();
  const size_t answer_end = i + 1 < starts_.size() ? starts_[i + 1] - 1 : text_.size();
  // The NUL between question and answer, found from the answer's end: answers are a word,
  // questions a signature of a kilobyte or more.
  size_t question_end = answer_end;
  while (question_end > start && text[question_end - 1] != '\0') --question_end;
  question_end = question_end > start ? question_end - 1 : answer_end;
  const size_t answer_start = std::min(question_end + 1, answer_end);
  return {std::string_view(text_).substr(answer_start, answer_end - answer_start),
          std::string_view(text_).substr(start, question_end - start)};
}

IndexedQuestions::IndexedQuestions(std::shared_ptr<const QuestionList> records)
    : list(std::move(records)), index(list->size(), LineAt()) {}

SignatureIndex::LineAt IndexedQuestions::LineAt() const {
  return [records = list.get()](size_t i) { return (*records)[i].question; };
}

void QuestionList::Add(std::string_view question, std::string_view answer) {
  assert(question.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos &&
         answer.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos &&
         "a record's lines hold no line end");
  if (!starts_.empty()) text_.push_back('\0');
  starts_.push_back(static_cast<uint32_t>(text_.size()));
  text_.append(question).append(1, '\0').append(answer);
}

void QuestionList::clear() {
  text_.clear();
  starts_.clear();
}

bool ReadQuestionFile(std::string bytes, QuestionList& list) {
  list.text_ = {};
  list.starts_ = {};
  if (bytes.size() > kMaxQuestionFileBytes) return false;
  size_t lines = 0;
  ForEachLine(bytes, [&](size_t, size_t) {
    ++lines;
    return true;
  });
  const size_t records = lines / 2;
  if (records == 0) return false;
  // Exactly as many offsets as records, and the lines moved down inside the file's own buffer:
  // the list never needs more than the file plus four bytes a record.
  list.starts_.reserve(records);
  char* data = bytes.data();
  size_t write = 0;
  size_t answer_end = 0;
  size_t line_number = 0;
  ForEachLine(bytes, [&](size_t begin, size_t end) {
    if (line_number++ / 2 == records) return false;  // the final question without an answer
    const size_t length = end - begin;
    std::memmove(data + write, data + begin, length);
    if (line_number % 2 == 1) list.starts_.push_back(static_cast<uint32_t>(write));
    write += length;
    answer_end = write;
    // Every line but the last ended in a byte of its own, so its NUL fits where that byte was.
    if (end < bytes.size()) data[write++] = '\0';
    return true;
  });
  bytes.resize(answer_end);
  list.text_ = std::move(bytes);
  return true;
}

bool ReadQuestionFile(platform::Files& files, const std::string& path, QuestionList& list) {
  auto bytes = files.ReadAtMost(path, kMaxQuestionFileBytes);
  if (!bytes) return false;
  return ReadQuestionFile(std::move(*bytes), list);
}

bool HoldsQuestionRecord(std::string_view bytes) {
  size_t lines = 0;
  ForEachLine(bytes, [&](size_t, size_t) { return ++lines < 2; });
  return lines >= 2;
}

bool LoadQuestions(platform::Files& files, QuestionDb& questions, std::atomic<bool>& questionsLoaded,
                   const PumpWaitFn& pump_wait) {
  const std::string path = files.Join(files.ProgramFolder(), "questions.txt");
  questionsLoaded = false;
  pump_wait(200);
  auto fresh = std::make_shared<QuestionList>();
  auto bytes = files.ReadAtMost(path, kMaxQuestionFileBytes);
  if (!bytes) return false;
  const bool loaded = ReadQuestionFile(std::move(*bytes), *fresh);
  questions.Publish(std::move(fresh));
  questionsLoaded = loaded;
  return loaded;
}

}  // namespace nimbo
