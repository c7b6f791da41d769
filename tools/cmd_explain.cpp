// nimbo explain: why a reference picture was or was not found in a screenshot, and what every
// search of the scan saw in one.
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "args.h"
#include "linux/folder_resources.h"
#include "linux/image_file.h"
#include "look.h"
#include "practice_shot.h"

namespace nimbo::tool {
namespace {

bool AllDigits(const std::string& text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

int ExplainOne(const ParsedArgs& args) {
  const std::string& ref = args.positional()[0];
  const PixelImage shot = LoadImageArg(args.positional()[1]);
  std::unique_ptr<platform::Resources> refs = ReferencesArg(args);
  linux_backend::MemoryResources from_file;
  platform::Resources* resources = refs.get();
  // A picture file stands for the reference its name says (157.bmp is 157), else for none.
  int id = 0;
  if (AllDigits(ref)) {
    id = ParseInt(ref, "picture id", 1, 99999);
  } else {
    const std::string stem = std::filesystem::path(ref).stem().string();
    id = AllDigits(stem) ? ParseInt(stem, "picture id", 1, 99999) : 0;
    from_file.Add(id, LoadImageArg(ref));
    resources = &from_file;
  }
  const auto picture = resources->Bitmap(id);
  if (!picture) throw UsageError{"no reference picture " + std::to_string(id)};
  if (picture->width() > shot.width() || picture->height() > shot.height()) {
    throw UsageError{"picture " + std::to_string(id) + " (" + std::to_string(picture->width()) + " x " +
                     std::to_string(picture->height()) + ") is larger than the screenshot (" +
                     std::to_string(shot.width()) + " x " + std::to_string(shot.height()) + ")"};
  }

  // Defaults: the program's first search for the picture, placed as the screenshot's screen
  // says; the whole screenshot for a search measured from a screen that does not show.
  Rect rect{0, 0, shot.width() - 1, shot.height() - 1};
  int32_t tolerance = 0;
  int32_t percent = -1;
  const auto uses = UsesOf(id);
  if (!uses.empty()) {
    const ReferenceUse& use = uses.front();
    tolerance = use.tolerance;
    percent = use.percent;
    if (use.area != SearchArea::kFromOrigin) {
      rect = SearchRectOf(use, shot.width(), shot.height(), {0, 0});
    } else {
      const ScreenReport screen = LocateScreen(*refs, shot);
      if (screen.screen_layout == use.screen_layout)
        rect = SearchRectOf(use, shot.width(), shot.height(), screen.origin);
    }
  }
  if (args.Has("rect")) rect = ParseRectOn(*args.Get("rect"), shot);
  tolerance = IntOption(args, "tolerance", tolerance, 0, 255);
  percent = IntOption(args, "percent", percent, -1, 100);

  const SearchReport report = ExplainSearch(*resources, shot, id, rect, tolerance, percent);
  std::printf("%s\n", Describe(report).c_str());
  if (const auto out = args.Get("out")) {
    std::string error;
    if (!linux_backend::SaveImageFile(*out, SideBySide(*picture, shot, report, 8), &error))
      throw UsageError{error};
    std::printf("picture: %s (reference, best candidate, failing pixels in red)\n", out->c_str());
  }
  return report.found ? 0 : 1;
}

// "X,Y": a point of the screenshot.
Point ParseAnchor(const std::string& text, const PixelImage& shot) {
  const size_t comma = text.find(',');
  if (comma == std::string::npos) throw UsageError{"--anchor wants X,Y, not '" + text + "'"};
  const Point p{ParseInt(text.substr(0, comma), "anchor x", 0, shot.width() - 1),
                ParseInt(text.substr(comma + 1), "anchor y", 0, shot.height() - 1)};
  return p;
}

int RunExplain(const Args& words) {
  const ParsedArgs args(words, {{"rect"}, {"tolerance"}, {"percent"}, {"refs"}, {"out"}, {"anchor"}}, 1, 2);
  if (args.positional().size() == 2) {
    if (args.Has("anchor")) throw UsageError{"--anchor goes with SHOT alone"};
    return ExplainOne(args);
  }
  const PixelImage shot = LoadImageArg(args.positional()[0]);
  std::unique_ptr<platform::Resources> refs = ReferencesArg(args);
  std::optional<Point> anchor;
  if (const auto text = args.Get("anchor")) anchor = ParseAnchor(*text, shot);
  std::fputs(ExplainShot(*refs, shot, anchor).c_str(), stdout);
  return 0;
}

}  // namespace

NIMBO_COMMAND(explain, "explain",
              "explain [PICTURE] SHOT [--refs DIR] [--rect L,T,R,B] [--tolerance T] [--percent P] [--out "
              "FILE.png] [--anchor X,Y]",
              "why a reference picture was or was not found in a screenshot",
              "With PICTURE and SHOT: the program's search for the picture in the screenshot (a window\n"
              "snapshot), its answer, and the best candidate: the place where fewest of the picture's\n"
              "pixels fail the colour test, how many fail against the allowance, and the largest\n"
              "difference per channel there. Exit 0 when found, 1 when not.\n"
              "  PICTURE\n"
              "      a reference id (157), or a BMP/PNG file; a file named ID.bmp stands for that id\n"
              "  --rect, --tolerance, --percent\n"
              "      default to the program's own search for the picture (its rectangle placed where the\n"
              "      screenshot's screen is found); --percent -1 wants every pixel to pass\n"
              "  --out FILE.png\n"
              "      the reference, the best candidate and the failing pixels (red), side by side, 8 times\n"
              "      enlarged\n"
              "With SHOT alone: each search the scan makes, in order: the home icon and the frame pictures\n"
              "that locate the game, then the searches of the screen found; what each looked for, where,\n"
              "and why it did or did not fire.\n"
              "  --anchor X,Y\n"
              "      the steady search instead, the step after one that located the game at X,Y (the\n"
              "      origin another explain printed): the frame pictures in the square around it only\n"
              "  --refs DIR\n"
              "      reference pictures ID.bmp from this folder instead of the built-in ones\n",
              RunExplain);

}  // namespace nimbo::tool
