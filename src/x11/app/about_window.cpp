/*
 * Builds the About box as a DrawnDialog from a fixed table of controls and routes its commands.
 * The two link areas open the website, or the contact page made from the links, through the
 * desktop. OK and the close request only set ended_, leaving the owner to see ended() and destroy
 * the box.
 */
#include "x11/app/about_window.h"

#include "x11/app/icons.h"
#include "x11/app/support.h"

namespace nimbo::x11app {
namespace {

constexpr int kWebsiteArea = 1062;
constexpr int kContactArea = 1063;
constexpr Color kDialogFace = MakeColor(0xF0, 0xF0, 0xF0);

std::vector<DialogControl> Template(const Links& links) {
  using K = ControlKind;
  std::vector<DialogControl> c = {
      {.kind = K::kPicture, .dlu = {11, 17, 32, 38}},
      {.kind = K::kLabel, .text = "Crossword Nimbo 4.4 - Pogo version", .dlu = {40, 10, 159, 18}},
      {.id = kIdOk, .kind = K::kDefaultButton, .text = "OK", .dlu = {180, 7, 230, 21}},
      {.kind = K::kCenteredLabel, .text = "Contact", .dlu = {9, 51, 97, 59}},
      {.kind = K::kCenteredLabel, .text = "Website", .dlu = {137, 51, 225, 59}},
      {.id = kContactArea,
       .kind = K::kLink,
       .text = links.SupportAddress,
       .dlu = {7, 61, 117, 72},
       .name = "Contact link"},
      {.id = kWebsiteArea,
       .kind = K::kLink,
       .text = ShownAddress(links.Website),
       .dlu = {141, 61, 230, 72},
       .name = "Website link"},
  };
  // The first entry in the table is the picture control. When the icon cannot be made it stays
  // without a picture, and the dialog then draws nothing there.
  if (auto icon = ProgramIcon(kProgramIcon, 32, kDialogFace)) c[0].picture = std::move(*icon);
  return c;
}

}  // namespace

// Template is given links_, not the parameter, because the parameter has already been moved from.
// This works only because links_ is declared before dialog_ and so is built first.
AboutWindow::AboutWindow(Display* d, Window owner, bool above, Links links)
    : links_(std::move(links)),
      dialog_(d, {"crossword-nimbo-about", "About Crossword Nimbo", {237, 140}, owner, above},
              Template(links_)) {
  dialog_.on_command = [this](int id) {
    switch (id) {
      case kWebsiteArea:
        OpenWithDesktop(links_.Website);
        return;
      case kContactArea:
        OpenWithDesktop(ContactPage(links_));
        return;
      case kIdOk:
      case kIdCancel:
        ended_ = true;
        return;
      default:
        return;
    }
  };
}

}  // namespace nimbo::x11app
