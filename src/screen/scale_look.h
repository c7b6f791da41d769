// The look for a game drawn larger than the program's pictures: the display scaling of Windows
// makes a browser draw pages larger, and a zoom the zoom reset cannot undo does the same. The
// locator then never finds the game, so while it searches, the home icon and the frame pictures
// are looked for as they would be drawn at a few common scales: the snapshot is brought back
// from each scale to 100 % and searched with the locator's own pictures, and a picture found
// there is laid on the snapshot at every scale, drawn from its 100 % picture, to tell which
// fits.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "gfx/image.h"
#include "gfx/resample.h"
#include "platform/platform.h"

namespace nimbo {

// The scales looked for, in percent.
constexpr std::array<int32_t, 5> kLookScales = {110, 125, 150, 175, 200};
// How often the look runs at most while the game is not found: it searches the window's
// snapshot several times over, so it is kept out of most of the searching ticks.
constexpr uint32_t kScaleLookPeriodMs = 5000;

class ScaleLook {
 public:
  // The scale in percent at which one of the pictures shows in `frame` (the snapshot of the
  // browser window), or 0 when none shows at any of kLookScales, or one shows at 100 %. The
  // scaled pictures are made from `resources` at the first call that finds all of them. A frame
  // equal to the last one looked at gets the last answer.
  int32_t Look(platform::Resources& resources, const PixelImage& frame);

 private:
  // One of the pictures at one scale, drawn with one filter.
  struct Variant {
    int ref = 0;
    int32_t percent = 100;
    ScaleFilter filter = ScaleFilter::kNone;
    PixelImage picture;
  };

  bool MakeVariants(platform::Resources& resources);
  int32_t LookAfresh(const PixelImage& frame) const;
  // The 100 % picture of reference `ref`.
  const PixelImage& Picture(int ref) const;
  // The scale whose picture of `ref` fits the frame best with its centre within `reach` of
  // `centre`; 0 for 100 % and where none fits well.
  int32_t FittingScale(const PixelImage& frame, int ref, int32_t tolerance, Point centre,
                       int32_t reach) const;

  // Made by the first Look that finds every picture: for each picture in search order, its
  // 100 % picture first, then every scale drawn nearest and smoothed.
  std::vector<Variant> variants_;
  PixelImage last_frame_;
  int32_t last_answer_ = 0;
};

}  // namespace nimbo
