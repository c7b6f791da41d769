// The reference pictures judged against screenshots (nimbo lint, and capture after it cuts).
#pragma once

#include <string>
#include <vector>

#include "gfx/image.h"
#include "platform/platform.h"

namespace nimbo::tool {

struct NamedShot {
  std::string name;
  PixelImage image;
};

struct LintReport {
  std::string text;     // one block per picture, then the verdict
  bool unsafe = false;  // some picture is unsafe and not accepted
};

LintReport Lint(platform::Resources& refs, const std::vector<NamedShot>& shots);

}  // namespace nimbo::tool
