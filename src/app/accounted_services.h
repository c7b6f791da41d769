// The platform services a step account watches: the screen copies are the capture step, the
// sleeps and dispatches of the waits the wait step. Each forwards every call unchanged to the
// backend's service, so a run plays the same with or without them.
#pragma once

#include "app/step_account.h"
#include "platform/platform.h"

namespace nimbo::app {

class AccountedServices {
 public:
  AccountedServices(const platform::Platform& inner, StepAccount& account);
  AccountedServices(const AccountedServices&) = delete;
  AccountedServices& operator=(const AccountedServices&) = delete;

  // `inner` with the watched services in place of its own.
  platform::Platform platform() const { return platform_; }

 private:
  class Screen : public platform::ScreenSource {
   public:
    Screen(platform::ScreenSource* inner, StepAccount& account) : inner_(inner), account_(account) {}
    PixelImage Capture(const Rect& screen_rect) override {
      StepScope step(&account_, Step::kCapture);
      return inner_->Capture(screen_rect);
    }
    void CaptureInto(const Rect& screen_rect, PixelImage& out) override {
      StepScope step(&account_, Step::kCapture);
      inner_->CaptureInto(screen_rect, out);
    }
    int32_t ScreenWidth() override { return inner_->ScreenWidth(); }
    int32_t ScreenHeight() override { return inner_->ScreenHeight(); }

   private:
    platform::ScreenSource* inner_;  // null when the backend lacks it: never called then
    StepAccount& account_;
  };

  class Clock : public platform::Clock {
   public:
    Clock(platform::Clock* inner, StepAccount& account) : inner_(inner), account_(account) {}
    uint32_t TickCount() override { return inner_->TickCount(); }
    void Sleep(uint32_t ms) override {
      StepScope step(&account_, Step::kWait);
      inner_->Sleep(ms);
    }
    double LocalTimeDays() override { return inner_->LocalTimeDays(); }
    int64_t UnixSeconds() override { return inner_->UnixSeconds(); }

   private:
    platform::Clock* inner_;  // null when the backend lacks it: never called then
    StepAccount& account_;
  };

  class Pump : public platform::MessagePump {
   public:
    Pump(platform::MessagePump* inner, StepAccount& account) : inner_(inner), account_(account) {}
    void PumpMessages() override {
      StepScope step(&account_, Step::kWait);
      inner_->PumpMessages();
    }
    void WaitForMessages(platform::Clock& clock, uint32_t limit_ms) override {
      StepScope step(&account_, Step::kWait);
      inner_->WaitForMessages(clock, limit_ms);
    }

   private:
    platform::MessagePump* inner_;  // null when the backend lacks it: never called then
    StepAccount& account_;
  };

  Screen screen_;
  Clock clock_;
  Pump pump_;
  platform::Platform platform_;
};

}  // namespace nimbo::app
