// What the main window does when it starts, after the dialog work (skin, icons, subclassing):
// the blank state, the random seed, the settings, topmost state and start-up sound, the status
// line, the button layout, the size for the screen density, the data file update and the
// play loop's timers.
#pragma once

#include <optional>
#include <thread>

#include "app/context.h"
#include "app/host.h"
#include "app/play_loop.h"

namespace nimbo::app {

constexpr int kSkinBitmap = 156;

// The main window's size on a screen whose LOGPIXELSX + LOGPIXELSY is `density_sum`, from the
// skin's size; nullopt below 194, where the window keeps the size the skinned dialog gives it.
std::optional<Point> DensityWindowSize(int32_t density_sum, Point skin_size);

// Runs the start-up steps in order and returns the data file updater's thread, which the
// caller detaches or joins (it uses `ctx` until it ends). The four buttons stay disabled until
// the updater has finished.
std::thread InitMainWindow(Context& ctx, Host& host, PlayLoop& loop);

}  // namespace nimbo::app
