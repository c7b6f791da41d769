// The question database: known clue-line signatures with their answers.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace nimbo {

// One record: the question line (puzzle key, ':', clue-line signature) and its answer line.
struct qna {
  virtual ~qna() = default;
  std::string answer;
  std::string question;
};

using QuestionList = std::vector<qna>;

// Published whole: a loader builds a new list aside and swaps it in, so a reader on another
// thread sees either the old list or the new one, never a half-built one.
class QuestionDb {
 public:
  std::shared_ptr<const QuestionList> Snapshot() const {
    std::lock_guard lock(mutex_);
    return list_;
  }
  void Publish(std::shared_ptr<const QuestionList> list) {
    std::lock_guard lock(mutex_);
    list_ = std::move(list);
  }
  size_t size() const { return Snapshot()->size(); }

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<const QuestionList> list_ = std::make_shared<const QuestionList>();
};

}  // namespace nimbo
