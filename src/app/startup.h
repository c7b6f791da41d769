// What the main window does when it starts, after the dialog work (skin, icons, subclassing):
// the blank state, the random seed, the settings, topmost state and start-up sound, the status
// line, the button layout, the size for the screen density, the data file update and the
// play loop's timers.
#pragma once

#include <thread>

#include "app/context.h"
#include "app/play_loop.h"
#include "ui/main_window.h"
#include "update/updater.h"

namespace nimbo::app {

// Runs the start-up steps in order and returns the data file updater's thread, which the
// caller detaches or joins (it uses `ctx` and `window` until it ends). The four buttons stay
// disabled until the updater has finished. `stop` stops the update when the program closes.
std::thread InitMainWindow(Context& ctx, ui::MainWindow& window, PlayLoop& loop, UpdateStop& stop);

}  // namespace nimbo::app
