/*
 * Builds the reference pictures by playing the game into named scenes and cutting rectangles out
 * of the rendered page. Cuts() lists each picture's id, the scene it comes from, the inclusive
 * page rectangle to crop and, for a mouse-over look, a rectangle whose centre the pointer is moved
 * to before rendering. CutReferences makes a fresh game for each cut with SceneOptions, sets up
 * its scene, moves the pointer when asked, renders and crops. A scene name that SetUpScene does
 * not know throws std::logic_error instead of leaving a picture out.
 */
#include "practice/refs.h"

#include <optional>
#include <stdexcept>
#include <string>

#include "gfx/geometry.h"
#include "gfx/image.h"
#include "practice/draw.h"
#include "practice/scenes.h"

namespace nimbo::practice {

namespace {

struct Cut {
  int id;
  const char* scene;
  Rect rect;                  // page coordinates, inclusive
  std::optional<Rect> hover;  // the pointer rests in this rectangle's centre
};

// Turns a corner and a size into an inclusive rectangle: corner (10, 20) with width 16 and height
// 16 gives right 25 and bottom 35, hence the minus one.
Rect Sized(Point top_left, int32_t width, int32_t height) {
  return {top_left.x, top_left.y, top_left.x + width - 1, top_left.y + height - 1};
}

// The cut of a button's edge and its mouse-over twin.
void AddPair(std::vector<Cut>& cuts, int normal, int hover, const char* scene, const Rect& cut,
             const Rect& button) {
  // Both ids get the same crop; only the mouse-over one moves the pointer onto the button's centre
  // first, so the two pictures cover identical page pixels.
  cuts.push_back({normal, scene, cut, std::nullopt});
  cuts.push_back({hover, scene, cut, button});
}

std::vector<Cut> Cuts() {
  std::vector<Cut> cuts;
  cuts.push_back({157, "puzzle", RectAroundPoint(9, kPuzzleOrigin), std::nullopt});
  cuts.push_back({311, "selection", RectAroundPoint(9, kSelectionOrigin), std::nullopt});
  cuts.push_back({314, "end-left", RectAroundPoint(9, EndOrigin(EndVariant::kLeft)), std::nullopt});
  cuts.push_back({988, "selection", HomeIconRect(), std::nullopt});
  const Rect tile = TileRect(0);
  // The crop starts 4 pixels above and left of the first tile, so it takes in that corner of the
  // tile together with a margin outside it.
  cuts.push_back({312, "selection", Sized({tile.left - 4, tile.top - 4}, 16, 16), std::nullopt});
  cuts.push_back({313, "selection-solved", BadgeRect(0), std::nullopt});

  const Rect reveal = RevealButtonRect();
  AddPair(cuts, 324, 325, "puzzle-playing", Sized({reveal.left, reveal.top + 4}, 8, 29), reveal);
  const Rect done = DoneButtonRect();
  AddPair(cuts, 306, 307, "puzzle", Sized({done.left + 44, done.top + 3}, 18, 31), done);
  // Marker buttons are cut whole: the crop and the hover rectangle are the same rectangle.
  AddPair(cuts, 298, 299, "puzzle-playing", MarkerRect(51, 0), MarkerRect(51, 0));
  AddPair(cuts, 300, 301, "puzzle-playing", MarkerRect(52, 0), MarkerRect(52, 0));

  auto end = [](EndVariant v, int position) { return EndButtonRect(v, position); };
  const Rect b5 = end(EndVariant::kLeft, 5);
  AddPair(cuts, 328, 329, "end-left", Sized({b5.left + 11, b5.top}, 151, 9), b5);
  const Rect b7 = end(EndVariant::kMiddle, 7);
  AddPair(cuts, 322, 323, "end-middle", Sized({b7.left + 10, b7.top}, 150, 14), b7);
  const Rect b9 = end(EndVariant::kRight, 9);
  AddPair(cuts, 317, 318, "end-right", Sized({b9.left + 23, b9.top}, 141, 15), b9);
  const Rect b10 = end(EndVariant::kLeft, 10);
  AddPair(cuts, 315, 316, "end-left", Sized({b10.left + 9, b10.top}, 149, 15), b10);
  const Rect b11 = end(EndVariant::kRight, 11);
  AddPair(cuts, 309, 310, "end-right", Sized({b11.left, b11.top + 6}, 11, 50), b11);
  const Rect b46 = end(EndVariant::kLeft, 46);
  AddPair(cuts, 320, 321, "end-left", Sized({b46.left + 10, b46.top}, 150, 11), b46);

  // Overlay words: a band through the middle of the letters.
  const Rect cont = OverlayTextRect(OverlayKind::kContinue);
  AddPair(cuts, 986, 987, "overlay-continue", Sized({cont.left + 4, cont.top + 3}, 85, 8),
          OverlayButtonRect(OverlayKind::kContinue));
  const Rect game = OverlayTextRect(OverlayKind::kContinueGame);
  // These two overlays crop their normal and mouse-over looks differently, so they are pushed one
  // by one instead of through AddPair; 991 and 989 keep the pointer where a fresh game has it.
  cuts.push_back({991, "overlay-continue-game", Sized({game.left, game.top + 2}, 78, 9), std::nullopt});
  cuts.push_back({992, "overlay-continue-game", Sized({game.left, game.top + 3}, 83, 8),
                  OverlayButtonRect(OverlayKind::kContinueGame)});
  const Rect back = OverlayTextRect(OverlayKind::kBackToGame);
  cuts.push_back({989, "overlay-back-to-game", Sized({back.left + 30, back.top + 2}, 82, 9), std::nullopt});
  cuts.push_back({990, "overlay-back-to-game", Sized({back.left + 29, back.top + 2}, 83, 9),
                  OverlayButtonRect(OverlayKind::kBackToGame)});
  return cuts;
}

}  // namespace

std::map<int, PixelImage> CutReferences() {
  std::map<int, PixelImage> refs;
  // Id 303 is cut from no scene: it is a 19 x 34 picture of pure white.
  refs.emplace(303, PixelImage(19, 34, MakeColor(255, 255, 255)));
  for (const Cut& cut : Cuts()) {
    // A new game for every cut keeps one cut's pointer move and scene steps from reaching the
    // next, at the price of a full setup and render per id.
    Game game(SceneOptions());
    if (!SetUpScene(game, cut.scene)) throw std::logic_error(std::string("no scene ") + cut.scene);
    if (cut.hover) game.MouseMove(RectCenter(*cut.hover));
    // emplace keeps an id's first picture, so a later entry with the same id, 303 included, adds
    // nothing.
    refs.emplace(cut.id, CropBitmap(RenderGame(game), cut.rect));
  }
  return refs;
}

}  // namespace nimbo::practice
