// Play mode, the engine's answer and the flags that ask for a new solver run.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "gfx/image.h"

namespace nimbo {

// What the engine wants done: 0..46 press the element of that state position, 55 click
// AnswerPoint, 58 type AnswerText.
using ActionCode = int32_t;
constexpr ActionCode kClickAnswerPoint = 55;
constexpr ActionCode kTypeAnswer = 58;

// AnswerPoint values with a meaning of their own.
constexpr Point kNoAnswer{-1, -1};
constexpr Point kTypedAnswer{-9, -9};

// Shared between the main window's thread and the solver thread. The solver publishes its
// answer under the lock and lowers SolverBusy last (release); the main thread reads the
// answer after it has seen SolverBusy low (acquire).
class PlayState {
 public:
  // Written by the main window only.
  bool AutoPlayOn = false;
  bool PlayHintMode = false;
  bool AnswerRequested = false;

  std::atomic<bool> SolverBusy{false};
  std::atomic<bool> SettingsChanged{false};
  std::atomic<bool> ClueUnanswered{false};

  Point AnswerPoint() const {
    std::lock_guard lock(mutex_);
    return answer_point_;
  }
  void SetAnswerPoint(Point p) {
    std::lock_guard lock(mutex_);
    answer_point_ = p;
  }
  std::string AnswerText() const {
    std::lock_guard lock(mutex_);
    return answer_text_;
  }
  void SetAnswerText(std::string text) {
    std::lock_guard lock(mutex_);
    answer_text_ = std::move(text);
  }
  // Publishes a solver result in one step.
  void PublishAnswer(Point p, std::string text) {
    std::lock_guard lock(mutex_);
    answer_point_ = p;
    answer_text_ = std::move(text);
  }

  // Forgets the answer: AnswerPoint (-1, -1), AnswerRequested false, AnswerText "".
  void ClearAnswer() {
    {
      std::lock_guard lock(mutex_);
      answer_point_ = kNoAnswer;
      answer_text_.clear();
    }
    AnswerRequested = false;
  }

 private:
  mutable std::mutex mutex_;
  Point answer_point_ = kNoAnswer;
  std::string answer_text_;
};

}  // namespace nimbo
