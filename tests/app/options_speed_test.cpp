// A speed confirmed in the Options dialog during auto-play reaches the next auto-play tick once
// the settings are loaded again, as the main window does after OK; Cancel leaves the tick alone.
#include <gtest/gtest.h>

#include "loop_world.h"
#include "memory_files.h"
#include "settings/config.h"
#include "ui/options.h"

namespace nimbo::test {
namespace {

namespace timer = app::timer;

class OptionsDuringAutoPlay : public ::testing::Test, public LoopWorld {
 protected:
  // The Options dialog opened over the settings in memory, the slider moved, then OK or Cancel;
  // after OK the caller loads the settings again.
  void ChangeSpeed(int32_t speed, bool ok) {
    OptionsModel options(ctx.settings);
    OptionsForm shown = options.form();
    shown.Speed = speed;
    shown = options.SpeedMoved(shown);
    if (!ok) return;
    options.Confirm(shown, files, ctx.play);
    LoadSettings(files, ctx.settings);
  }

  // The settings file the dialog writes and the main window reads back.
  nimbo::testing::MemoryFiles files;
};

TEST_F(OptionsDuringAutoPlay, ANewSpeedAppliesFromTheNextTick) {
  LoadSettings(files, ctx.settings);
  Press(ui::control::kAutoPlay);
  RunFor(500);
  ASSERT_EQ(Period(timer::kAutoPlayStep), 3u * 301u);

  ChangeSpeed(7, /*ok=*/true);
  EXPECT_TRUE(ctx.play.SettingsChanged);
  // The tick already armed keeps its period; the one after it takes the new speed.
  EXPECT_EQ(Period(timer::kAutoPlayStep), 3u * 301u);
  const int scans = game.scans;
  RunFor(3 * 301);
  EXPECT_EQ(game.scans, scans + 1);
  EXPECT_EQ(Period(timer::kAutoPlayStep), 7u * 301u);

  ChangeSpeed(1, /*ok=*/false);
  RunFor(7 * 301);
  EXPECT_EQ(game.scans, scans + 2);
  EXPECT_EQ(Period(timer::kAutoPlayStep), 7u * 301u);
}

}  // namespace
}  // namespace nimbo::test
