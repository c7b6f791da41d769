// nimbo play's contact sheet: key moments of a run, each what the program saw (halved, with
// what it detected outlined) beside its own window.
#pragma once

#include <string>
#include <vector>

#include "app/program.h"
#include "gfx/image.h"

namespace nimbo::tool {

class ContactSheet {
 public:
  // Keeps what `program` sees now, and `program_window` as last painted, under `caption` the
  // first time the caption comes; at most ten moments.
  void Keep(const std::string& caption, app::Program& program, const PixelImage& program_window);

  // Writes <folder>/contact_sheet.png: one tile per moment, two to a row. Returns the file
  // written, or "" when no moment was kept or the file cannot be written (said on stdout).
  std::string Write(const std::string& folder) const;

 private:
  struct Moment {
    std::string caption;
    PixelImage seen;     // the program's snapshot, halved, with what it detected outlined
    PixelImage program;  // the program's window
  };

  std::vector<std::string> kept_;
  std::vector<Moment> moments_;
};

}  // namespace nimbo::tool
