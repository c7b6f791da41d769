// nimbo signature: a rectangle read as a clue-line signature.
#include <cstdio>

#include "args.h"
#include "gfx/line_signature.h"

namespace nimbo::tool {
namespace {

// Loads an image, takes the rectangle from --rect checked against that image, and prints
// LineSignatureOf for it with the chosen colour and tolerance. The colour is 0xFFFFFF, white, when
// --color is absent, and the tolerance defaults to 5 within 0..255. The help text is built from
// the shared pieces kImageHelp, RectHelp(true), kColorHelp and ToleranceHelp(5), which is given
// the same default that IntOption uses.
int RunSignature(const Args& words) {
  const ParsedArgs args(words, {{"rect"}, kColorOption, {"tolerance"}}, 1, 1);
  const PixelImage image = LoadImageArg(args.positional()[0]);
  const Rect rect = ParseRectOn(args.Required("rect"), image);
  const auto color_text = args.Get("color");
  const Color color = color_text ? ParseColor(*color_text) : Color{0xFFFFFF};
  const int32_t tolerance = IntOption(args, "tolerance", 5, 0, 255);
  std::printf("%s\n", LineSignatureOf(image, rect, color, tolerance).c_str());
  return 0;
}

}  // namespace

NIMBO_COMMAND(signature, "signature", "signature IMAGE --rect L,T,R,B [--color C] [--tolerance T]",
              "a rectangle read as a clue-line signature",
              "Prints, for each pixel row of the rectangle, the x of every pixel of the colour (counted\n"
              "from the rectangle's left, two digits at least, each followed by '-'), then ','; an\n"
              "empty line when no pixel matched.\n" +
                  std::string(kImageHelp) + RectHelp(true) + kColorHelp +
                  "      (default 0xFFFFFF, white)\n" + ToleranceHelp(5),
              RunSignature);

}  // namespace nimbo::tool
