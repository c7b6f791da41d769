// No button or key is left held down, whatever stops an action and wherever it strikes: after
// every input call of a click list and of a typed answer, auto-play is stopped, the game window
// goes away, behind another or to the task bar, or the user grabs the mouse. One table, run on
// every backend through the conformance fixture.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "conformance/fixture.h"

namespace nimbo::conformance {

// What holds a key or button down outside the backend's own key state (the X server under
// Wine), in words; empty when nothing does.
using HeldElsewhere = std::function<std::vector<std::string>()>;

// Runs every scenario with every fault after every input call, each on a fresh fixture, and
// reports each run (what it was, and what went wrong). Returns the number of failed runs.
int RunStuckInput(const std::function<std::unique_ptr<Fixture>()>& make, const HeldElsewhere& held_elsewhere,
                  const std::function<void(const std::string& run, const Outcome&)>& report);

}  // namespace nimbo::conformance
