// The program's geometry against the practice game's own layout. The game draws from its own
// table (practice/layout.cpp) and the program measures from where it finds the anchor; for every
// element the game draws, the program's rectangle must lie where the game put the element, and
// the element's detector must find its picture there. The two sides are written apart, so an
// offset wrong on either side fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "gfx/geometry.h"
#include "practice/layout.h"
#include "practice_world.h"
#include "screen/areas_read.h"
#include "screen/detectors.h"
#include "screen/model.h"
#include "screen/references_used.h"
#include "screen/scan.h"

namespace nimbo::practice::testing {
namespace {

// How the program's rectangle must lie against the element the game draws.
enum class Fit : uint8_t {
  kNone,
  kSame,      // a click and search area that is the element: every click hits it, a search sees all of it
  kAround,    // a search area: the element lies inside it
  kOn,        // a click area: it lies on the element
  kMostlyOn,  // an area whose colour is counted: all but 1 % of it lies on the element
};

// The detector that must find the element inside the program's rectangle.
enum class Detector : uint8_t { kNone, kElement, kMarker };

using ProgramRect = std::function<Rect(Point origin, const ActionRectTable& rects)>;

struct Element {
  const char* scene;
  std::string name;
  Rect drawn;  // page coordinates
  // The program's rectangle at the origin it located, given its click and search areas after
  // the element's detector ran (a following detector moves its entry onto what it found).
  ProgramRect program;
  Fit fit;
  Detector detector = Detector::kNone;
  int position = 0;  // the detector's StateString position, or the marker
  int half = 0;      // a marker's half
};

ProgramRect Entry(int index) {
  return [index](Point, const ActionRectTable& rects) { return rects[static_cast<size_t>(index)]; };
}
ProgramRect SearchEntry(int index) {
  return [index](Point origin, const ActionRectTable&) {
    return MakeActionRects(origin)[static_cast<size_t>(index)];
  };
}
ProgramRect At(Rect (*rect_at)(Point)) {
  return [rect_at](Point origin, const ActionRectTable&) { return rect_at(origin); };
}

std::vector<Element> Elements() {
  std::vector<Element> e;
  const char* puzzle = "puzzle-playing";
  e.push_back({puzzle, "board", BoardRect(), At(BoardRectAt), Fit::kSame});
  e.push_back({puzzle, "reveal", RevealButtonRect(), Entry(6), Fit::kSame, Detector::kElement, 6});
  e.push_back({puzzle, "done", DoneButtonRect(), Entry(12), Fit::kSame, Detector::kElement, 12});
  e.push_back({puzzle, "clue panel", CluePanelDrawRect(), At(CluePanelRectAt), Fit::kMostlyOn});
  e.push_back({puzzle, "puzzle picture", PuzzlePictureRect(), At(PictureRegionRectAt), Fit::kSame});
  for (int line = 0; line < 6; ++line) {
    const auto program = [line](Point origin, const ActionRectTable&) {
      return ClueLineRectAt(origin, line);
    };
    e.push_back({puzzle, "clue line " + std::to_string(line), ClueLineRect(line, 0), program, Fit::kSame});
  }
  for (int half = 0; half < 2; ++half) {
    for (int marker : {kUpperMarker, kLowerMarker}) {
      e.push_back({puzzle, "marker " + std::to_string(marker) + " half " + std::to_string(half),
                   MarkerRect(marker, half), Entry(marker), Fit::kAround, Detector::kMarker, marker, half});
    }
  }

  for (int tile = 0; tile < static_cast<int>(Puzzles().size()); ++tile) {
    e.push_back(
        {"selection", "tile " + std::to_string(tile), TileRect(tile), At(SelectionRectAt), Fit::kAround});
  }

  struct End {
    const char* scene;
    EndVariant variant;
  };
  for (const End& end : {End{"end-left", EndVariant::kLeft}, End{"end-right", EndVariant::kRight},
                         End{"end-middle", EndVariant::kMiddle}}) {
    for (int position : EndButtons(end.variant)) {
      e.push_back({end.scene, "button " + std::to_string(position), EndButtonRect(end.variant, position),
                   Entry(position), Fit::kSame, Detector::kElement, position});
    }
  }

  struct Overlay {
    const char* scene;
    OverlayKind kind;
    int position;
  };
  for (const Overlay& o : {Overlay{"overlay-continue", OverlayKind::kContinue, 1},
                           Overlay{"overlay-continue-game", OverlayKind::kContinueGame, 15},
                           Overlay{"overlay-back-to-game", OverlayKind::kBackToGame, 15}}) {
    const Rect button = OverlayButtonRect(o.kind);
    e.push_back({o.scene, "button, searched", button, SearchEntry(o.position), Fit::kAround,
                 Detector::kElement, o.position});
    e.push_back({o.scene, "button, clicked where found", button, Entry(o.position), Fit::kOn,
                 Detector::kElement, o.position});
  }
  return e;
}

// The scenes of the table, each once, in table order.
std::vector<std::string> Scenes() {
  std::vector<std::string> scenes;
  for (const Element& element : Elements()) {
    if (std::find(scenes.begin(), scenes.end(), element.scene) == scenes.end())
      scenes.emplace_back(element.scene);
  }
  return scenes;
}

bool Inside(const Rect& inner, const Rect& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

int64_t Area(const Rect& r) {
  return r.right < r.left || r.bottom < r.top ? 0 : int64_t{r.right - r.left + 1} * (r.bottom - r.top + 1);
}

bool Fits(Fit fit, const Rect& program, const Rect& drawn) {
  switch (fit) {
    case Fit::kSame:
      return program == drawn;
    case Fit::kAround:
      return Inside(drawn, program);
    case Fit::kOn:
      return Inside(program, drawn);
    case Fit::kMostlyOn: {
      const Rect common{std::max(program.left, drawn.left), std::max(program.top, drawn.top),
                        std::min(program.right, drawn.right), std::min(program.bottom, drawn.bottom)};
      return Area(program) > 0 && Area(common) * 100 >= Area(program) * 99;
    }
    case Fit::kNone:
      break;
  }
  return false;
}

std::string Text(const Rect& r) {
  return "{" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
         std::to_string(r.bottom) + "}";
}

class LayoutTest : public ::testing::TestWithParam<std::string> {};

// Also what the program keeps its own window off: each rectangle it reads lies in the screen's
// area, and the game's whole page in the game area, so a window clear of that hides nothing of
// the game's other screens either.
TEST_P(LayoutTest, ProgramFindsEveryElementWhereTheGameDrawsIt) {
  const std::string scene = GetParam();
  PracticeWorld world;
  // An overlay is located by the home icon the program saw before the overlay covered it.
  if (scene.starts_with("overlay")) {
    ASSERT_TRUE(world.Locate());
  }
  ASSERT_TRUE(SetUpScene(world.game(), scene));
  ASSERT_TRUE(world.Locate());
  const Point origin = world.screen.game.origin;
  ASSERT_EQ(origin, world.Window(world.game().Origin())) << "the anchor is not where the game draws it";
  const int32_t layout = world.ctx.scan.ScreenLayout;
  const Rect screen_area = ScreenAreaAt(origin, layout);

  for (const Element& element : Elements()) {
    if (element.scene != scene) continue;
    SCOPED_TRACE(element.name);
    ActionRectTable rects = MakeActionRects(origin);
    rects[46] = rects[8];  // as the scan fills it on the end-of-game screen
    const PixelImage& frame = world.screen.frame();
    if (element.detector == Detector::kElement) {
      EXPECT_EQ(DetectElement(world.resources, frame, rects, world.ctx.scan, element.position), 'X');
    } else if (element.detector == Detector::kMarker) {
      ASSERT_TRUE(world.game().MarkerShown(element.position, element.half))
          << "the scene shows no such marker";
      EXPECT_EQ(DetectClueMarker(world.resources, frame, origin, rects, element.position, element.half), 'X');
    }
    const Rect program = element.program(origin, rects);
    const Rect drawn = world.Window(element.drawn);
    EXPECT_TRUE(Fits(element.fit, program, drawn))
        << "program " << Text(program) << ", drawn " << Text(drawn) << " (window coordinates)";
    EXPECT_TRUE(Inside(program, screen_area))
        << "program " << Text(program) << ", screen area " << Text(screen_area);
  }
  // A page drawn into the browser's window is measured from the anchor's place on the page.
  if (const auto place = AnchorPlaceOnPage(layout)) {
    EXPECT_EQ((Point{origin.x - place->x, origin.y - place->y}), world.Window(Point{0, 0}))
        << "the page's corner is not where the anchor's place on the page puts it";
  }
  const Rect page = PixelRectOf(world.browser.PageArea());
  const Rect game_area = GameAreaAt(origin, layout);
  EXPECT_TRUE(Inside(page, game_area)) << "page " << Text(page) << ", game area " << Text(game_area);
}

INSTANTIATE_TEST_SUITE_P(Practice, LayoutTest, ::testing::ValuesIn(Scenes()), [](const auto& info) {
  std::string name = info.param;
  std::replace(name.begin(), name.end(), '-', '_');
  return name;
});

}  // namespace
}  // namespace nimbo::practice::testing
