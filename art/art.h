// The program's own artwork, drawn by code so that it is reproducible byte for byte: the main
// window's skin, the faces of its four bitmap buttons, the hint display's marker and the icons.
// `nimbo art DIR` writes them; the Windows build compiles the written files into its resources.
#pragma once

#include <map>
#include <string>

#include "gfx/image.h"

namespace nimbo::art {

// Every bitmap by resource id: the skin (156), the button faces (138 to 155, 159 to 164) and the
// marker (158).
std::map<int, PixelImage> DrawBitmaps();

// Every icon by resource id, as the bytes of an .ico file: the program's icon (128, at 32 and 16
// pixels), the play triangle (133) and the open folder (134), both 16 pixels.
std::map<int, std::string> DrawIcons();

// A picture as one icon image of an .ico file: 32-bit colour with an alpha channel (a pixel of
// `transparent` is fully transparent) and the matching AND mask. Several pictures, several sizes.
std::string EncodeIco(const std::vector<PixelImage>& pictures, Color transparent);

}  // namespace nimbo::art
