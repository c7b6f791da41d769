#include "app/accounted_services.h"

namespace nimbo::app {

AccountedServices::AccountedServices(const platform::Platform& inner, StepAccount& account)
    : screen_(inner.screen, account),
      clock_(inner.clock, account),
      pump_(inner.pump, account),
      platform_(inner) {
  // A missing service stays missing, for the program to name.
  if (inner.screen != nullptr) platform_.screen = &screen_;
  if (inner.clock != nullptr) platform_.clock = &clock_;
  if (inner.pump != nullptr) platform_.pump = &pump_;
}

}  // namespace nimbo::app
