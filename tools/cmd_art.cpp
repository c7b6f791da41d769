// nimbo art: the program's own artwork (skin, button faces, marker, icons), drawn anew.
#include <cstdio>

#include "args.h"
#include "art/art.h"
#include "gfx/bmp.h"

namespace nimbo::tool {
namespace {

int RunArt(const Args& words) {
  const ParsedArgs args(words, {}, 1, 1);
  const std::string& dir = args.positional()[0];
  const auto folder = MakeFolder(dir);
  const auto bitmaps = art::DrawBitmaps();
  for (const auto& [id, image] : bitmaps) WriteFile(folder / (std::to_string(id) + ".bmp"), EncodeBmp(image));
  const auto icons = art::DrawIcons();
  for (const auto& [id, bytes] : icons) WriteFile(folder / (std::to_string(id) + ".ico"), bytes);
  std::printf("wrote %zu bitmaps and %zu icons to %s\n", bitmaps.size(), icons.size(), dir.c_str());
  return 0;
}

}  // namespace

NIMBO_COMMAND(art, "art", "art DIR", "draw the program's skin, button faces, marker and icons into DIR",
              "Draws the Windows program's artwork anew; resources/ui/ holds it.\n"
              "  DIR\n"
              "      the folder written (made when missing): the bitmaps as ID.bmp, the icons as ID.ico,\n"
              "      named by resource id\n",
              RunArt);

}  // namespace nimbo::tool
