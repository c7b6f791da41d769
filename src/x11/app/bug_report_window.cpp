/*
 * Runs the bug report dialog. The constructor takes one picture of the game's window and builds a
 * DrawnDialog whose first status line says whether a picture goes with the report. Send checks the
 * user's text, then writes the text, the version with the place the report was asked from, and the
 * picture as a BMP into a new folder beside the program. After that it disables the form and turns
 * Cancel into Close. Status messages are wrapped to the dialog's width and spread over three fixed
 * label rows.
 */
#include "x11/app/bug_report_window.h"

#include "gfx/bmp.h"
#include "gfx/geometry.h"
#include "ui/image_canvas.h"
#include "ui/notices.h"
#include "x11/app/support.h"

namespace nimbo::x11app {
namespace {

constexpr int kSend = kIdOk;
constexpr int kText = 100;
constexpr int kStatus1 = 101;
constexpr int kStatus2 = 102;
constexpr int kStatus3 = 103;
constexpr int kStatusLines[] = {kStatus1, kStatus2, kStatus3};
constexpr int32_t kWidthDlu = 290;
// The user's text is a description, not a file.
constexpr size_t kMaxTextChars = 32 * 1024;
constexpr const char* kProgramVersion = "Crossword Nimbo 4.4";

std::optional<PixelImage> TakeScreenshot(platform::Platform& p, platform::WindowHandle game) {
  // There is no picture for an unknown, vanished or minimized window, since nothing of it shows on
  // screen to capture.
  if (game == platform::kNoWindow || !p.windows->Exists(game) || p.windows->IsMinimized(game))
    return std::nullopt;
  const std::optional<WinRect> r = p.windows->WindowRect(game);
  if (!r || IsEmpty(*r)) return std::nullopt;
  PixelImage shot = p.screen->Capture(WindowRectTakenInclusive(*r));
  if (!shot.valid()) return std::nullopt;
  return shot;
}

std::vector<DialogControl> Template(bool with_picture) {
  using K = ControlKind;
  return {
      {.kind = K::kLabel,
       .text = "What went wrong? Please say what you did, what you expected",
       .dlu = {7, 7, 283, 15}},
      {.kind = K::kLabel, .text = "and what happened.", .dlu = {7, 16, 283, 24}},
      {.id = kText, .kind = K::kMultilineEdit, .dlu = {7, 28, 283, 150}, .name = "Report text"},
      {.id = kStatus1,
       .kind = K::kLabel,
       .text = with_picture ? "A picture of the game window goes with the report."
                            : "No game window is known: the report goes without a picture.",
       .dlu = {7, 155, 283, 163}},
      {.id = kStatus2, .kind = K::kLabel, .dlu = {7, 164, 283, 172}},
      {.id = kStatus3, .kind = K::kLabel, .dlu = {7, 173, 283, 181}},
      {.id = kSend, .kind = K::kDefaultButton, .text = "Send", .dlu = {170, 186, 224, 200}},
      {.id = kIdCancel, .kind = K::kButton, .text = "Cancel", .dlu = {229, 186, 283, 200}},
  };
}

}  // namespace

BugReportWindow::BugReportWindow(Display* d, platform::Platform platform, const std::string& origin,
                                 platform::WindowHandle game, std::string support_address)
    : platform_(platform),
      origin_(origin),
      screenshot_(TakeScreenshot(platform_, game)),
      support_address_(std::move(support_address)),
      // Always on top: the program's own window may be, and must not hide it.
      dialog_(d, {"libBRDlg", "Send Bug Report", {kWidthDlu, 206}, None, true},
              Template(screenshot_.has_value())) {
  dialog_.on_command = [this](int id) {
    if (id == kSend) Send();
    if (id == kIdCancel) ended_ = true;
  };
}

void BugReportWindow::SetStatus(const std::string& text) {
  // A one-pixel image gives a canvas used only to measure text for WrapText; nothing is drawn on
  // it.
  PixelImage probe(1, 1);
  const ui::ImageCanvas canvas(probe);
  const std::vector<std::string> lines = ui::WrapText(
      canvas, text, {"MS Sans Serif", 13, 400, ui::FontHeight::kCell}, DrawnDialog::PixelsX(kWidthDlu - 14));
  for (size_t i = 0; i < std::size(kStatusLines); ++i)
    dialog_.control(kStatusLines[i]).text = i < lines.size() ? lines[i] : "";
  dialog_.Changed();
}

void BugReportWindow::Send() {
  if (sent_) return;
  std::string text = dialog_.control(kText).text;
  // Text over the limit is cut to it rather than refused.
  if (text.size() > kMaxTextChars) text.resize(kMaxTextChars);
  // Text made only of spaces, tabs and line ends counts as empty, as does no text at all.
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
    SetStatus("Please describe what went wrong first.");
    return;
  }
  platform::Files& files = *platform_.files;
  const std::string folder = MakeReportFolder(files.ProgramFolder());
  // An empty folder name is taken to mean no folder could be made.
  bool saved = !folder.empty();
  if (saved) {
    // && stops at the first failed write, so once one file fails no later one is tried.
    saved = files.Write(files.Join(folder, "report.txt"), text + "\n") &&
            files.Write(files.Join(folder, "version.txt"),
                        std::string(kProgramVersion) + "\nasked from: " + origin_ + "\n");
    if (saved && screenshot_)
      saved = files.Write(files.Join(folder, "screenshot.bmp"), EncodeBmp(*screenshot_));
  }
  if (!saved) {
    SetStatus("The report could not be saved beside the program (" + files.ProgramFolder() +
              "). Copy your text and send it to " + support_address_ + ".");
    return;
  }
  // sent_ keeps a second Send from making another folder for the same report.
  sent_ = true;
  dialog_.Enable(kSend, false);
  dialog_.Enable(kText, false);
  dialog_.SetText(kIdCancel, "Close");
  SetStatus("Saved in " + folder + ". Please send this folder to " + support_address_ + ".");
}

}  // namespace nimbo::x11app
