// The question database: known clue-line signatures with their answers.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "questions/signature_index.h"

namespace nimbo {

// One record: the question line (puzzle key, ':', clue-line signature) and its answer line.
// Views into the list that holds them, valid while that list lives.
struct qna {
  std::string_view answer;
  std::string_view question;
};

// The records in one buffer, held compactly so that a large file costs little more than its own
// size: every question and answer line ends with a NUL (the last answer excepted), and one
// offset a record marks where its question starts.
class QuestionList {
 public:
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = qna;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = qna;
    Iterator() = default;
    Iterator(const QuestionList* list, size_t index) : list_(list), index_(index) {}
    qna operator*() const { return (*list_)[index_]; }
    Iterator& operator++() {
      ++index_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++index_;
      return before;
    }
    friend bool operator==(const Iterator& a, const Iterator& b) { return a.index_ == b.index_; }

   private:
    const QuestionList* list_ = nullptr;
    size_t index_ = 0;
  };

  size_t size() const { return starts_.size(); }
  bool empty() const { return starts_.empty(); }
  qna operator[](size_t i) const;
  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, size()}; }

  // Appends a record; neither line may hold a CR, LF or NUL (they end lines in the file).
  void Add(std::string_view question, std::string_view answer);
  void clear();
  // The bytes the list holds on the heap.
  size_t MemoryBytes() const { return text_.capacity() + starts_.capacity() * sizeof(uint32_t); }

  // The file format's reader fills the buffer in place (questions/questions_file.cpp).
  friend bool ReadQuestionFile(std::string bytes, QuestionList& list);

 private:
  std::string text_;
  std::vector<uint32_t> starts_;
};

// A published list with the signature index built over it. Immutable: every reader shares it.
struct IndexedQuestions {
  explicit IndexedQuestions(std::shared_ptr<const QuestionList> records);
  // The question line of record i.
  SignatureIndex::LineAt LineAt() const;

  std::shared_ptr<const QuestionList> list;
  SignatureIndex index;
};

// Published whole: a loader builds a new list aside and swaps it in, so a reader on another
// thread sees either the old list or the new one, never a half-built one. The index is built by
// the publishing thread (the loader's), before the swap.
class QuestionDb {
 public:
  std::shared_ptr<const QuestionList> Snapshot() const { return Indexed()->list; }
  std::shared_ptr<const IndexedQuestions> Indexed() const {
    std::lock_guard lock(mutex_);
    return published_;
  }
  void Publish(std::shared_ptr<const QuestionList> list) {
    auto indexed = std::make_shared<const IndexedQuestions>(std::move(list));
    std::lock_guard lock(mutex_);
    published_ = std::move(indexed);
  }
  size_t size() const { return Snapshot()->size(); }

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<const IndexedQuestions> published_ =
      std::make_shared<const IndexedQuestions>(std::make_shared<const QuestionList>());
};

}  // namespace nimbo
