// The bug-report window and the report folder it saves.
#include "davovozo/bug_report.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "gfx/bmp.h"
#include "gfx/image.h"
#include "settings/links.h"
#include "win32/backend.h"

namespace davovozo {
namespace {

constexpr int kSendId = IDOK;  // Enter outside the text sends, as in a dialog
// IsDialogMessageA in the message loop turns Escape into IDCANCEL, so Escape takes the same path
// as the Cancel/Close button.
constexpr int kCloseId = IDCANCEL;
constexpr int kTextId = 100;
constexpr int kStatusId = 101;
// The outer window size, frame and caption included; the children are laid out from the client
// rect read after creation.
constexpr int kWidth = 440;
constexpr int kHeight = 340;
// The user's text is a description, not a file; the edit holds no more than this.
constexpr int kMaxTextChars = 32 * 1024;

// Lives on RunBugReport's stack; its address is the create parameter that WindowProc keeps in
// GWLP_USERDATA, and it outlives the window because RunBugReport loops until the window is gone.
struct ReportWindow {
  HWND window = nullptr;
  HWND text = nullptr;
  HWND status = nullptr;
  std::string origin;
  std::optional<nimbo::PixelImage> screenshot;
  std::unique_ptr<nimbo::platform::Files> files;
  std::string support_address;
  // Raised once every file of a report is written; later Sends, such as Enter with the button
  // already disabled, then make no second folder.
  bool sent = false;
};

std::string WindowText(HWND w) {
  // One extra char for the terminating null GetWindowTextA writes; the resize keeps only the chars
  // actually copied, so an empty edit gives "".
  std::string text(static_cast<size_t>(GetWindowTextLengthA(w)) + 1, '\0');
  text.resize(static_cast<size_t>(GetWindowTextA(w, text.data(), static_cast<int>(text.size()))));
  return text;
}

// The game's window as it is on the screen now; nothing for no window or a minimised one.
std::optional<nimbo::PixelImage> TakeScreenshot(HWND game) {
  if (game == nullptr || !IsWindow(game) || IsIconic(game)) return std::nullopt;
  RECT r;
  // GetWindowRect gives screen coordinates with right and bottom one past the window, so the last
  // covered pixel is passed: a window from x 100 to 740 gives 100..739.
  if (!GetWindowRect(game, &r) || r.right <= r.left || r.bottom <= r.top) return std::nullopt;
  nimbo::PixelImage shot =
      nimbo::win32::CreateScreenSource()->Capture({r.left, r.top, r.right - 1, r.bottom - 1});
  if (!shot.valid()) return std::nullopt;
  return shot;
}

// Puts "\r" before each "\n" that lacks one and keeps existing pairs: "a\nb\r\nc" becomes
// "a\r\nb\r\nc". The i == 0 test keeps text[i - 1] inside the string.
std::string WithCrlf(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

void SetStatus(ReportWindow& w, const std::string& text) {
  SetWindowTextA(w.status, text.c_str());
}

void Send(ReportWindow& w) {
  if (w.sent) return;
  const std::string text = WindowText(w.text);
  // Text of only blanks, tabs and line ends counts as no description, and nothing is written.
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
    SetStatus(w, "Please describe what went wrong first.");
    SetFocus(w.text);
    return;
  }
  nimbo::platform::Files& files = *w.files;
  const std::string folder = MakeReportFolder(files.ProgramFolder());
  bool saved = !folder.empty();
  if (saved) {
    // && stops at the first failed write: a failed report.txt skips version.txt and the picture.
    saved = files.Write(files.Join(folder, "report.txt"), WithCrlf(text)) &&
            files.Write(files.Join(folder, "version.txt"),
                        ProgramVersion() + "\r\nasked from: " + w.origin + "\r\n");
    // Without a screenshot the report is still complete; only a failed picture write makes the
    // save fail.
    if (saved && w.screenshot)
      saved = files.Write(files.Join(folder, "screenshot.bmp"), EncodeBmp(*w.screenshot));
  }
  if (!saved) {
    SetStatus(w, "The report could not be saved beside the program (" + files.ProgramFolder() +
                     "). Copy your text and send it to " + w.support_address + ".");
    return;
  }
  w.sent = true;
  // After a save the text is frozen, Send is disabled and Cancel becomes Close, so the only action
  // left is closing.
  SendMessageA(w.text, EM_SETREADONLY, TRUE, 0);
  EnableWindow(GetDlgItem(w.window, kSendId), FALSE);
  SetWindowTextA(GetDlgItem(w.window, kCloseId), "Close");
  SetStatus(w, "Saved in " + folder + "\r\nPlease send this folder to " + w.support_address + ".");
}

LRESULT CALLBACK WindowProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  // WM_NCCREATE carries the CREATESTRUCTA whose lpCreateParams is the &w passed to
  // CreateWindowExA; messages that come before it find no pointer, hence the null test below.
  if (msg == WM_NCCREATE) {
    SetWindowLongPtrA(h, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lp)->lpCreateParams));
  }
  auto* w = reinterpret_cast<ReportWindow*>(GetWindowLongPtrA(h, GWLP_USERDATA));
  switch (msg) {
    case WM_COMMAND:
      if (w == nullptr) break;
      if (LOWORD(wp) == kSendId) {
        Send(*w);
        return 0;
      }
      if (LOWORD(wp) == kCloseId) {
        DestroyWindow(h);
        return 0;
      }
      break;
    // A read-only edit also sends WM_CTLCOLORSTATIC, so after Send the text box takes this
    // background too. The system brush is not created here and is never deleted.
    case WM_CTLCOLORSTATIC:
      // The window's own background behind the labels.
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    default:
      break;
  }
  return DefWindowProcA(h, msg, wp, lp);
}

HWND Child(HWND parent, const char* cls, const char* text, DWORD style, int id, int x, int y, int width,
           int height) {
  // Only the edit gets the sunken client edge; for a child window the HMENU argument carries its
  // control ID, -1 for the plain label.
  HWND c =
      CreateWindowExA(std::string(cls) == "EDIT" ? WS_EX_CLIENTEDGE : 0, cls, text,
                      WS_CHILD | WS_VISIBLE | style, x, y, width, height, parent,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
  // Each child gets the default GUI font instead of the system font a new control starts with.
  SendMessageA(c, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  return c;
}

// This library's own module: the window class is registered with it, so that it goes with the
// library (a class left registered after an unload would point into freed code).
HINSTANCE ThisLibrary() {
  HMODULE module = nullptr;
  // The unchanged-refcount flag means no FreeLibrary is owed for this handle.
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCSTR>(&WindowProc), &module);
  return module;
}

bool Register(HINSTANCE instance) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // IDC_ARROW
  wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  wc.lpszClassName = kBugReportClass;
  // Fails when the class is already registered with this instance, and RunBugReport then shows
  // nothing.
  return RegisterClassA(&wc) != 0;
}

}  // namespace

std::string MakeReportFolder(const std::string& parent) {
  SYSTEMTIME t;
  GetLocalTime(&t);
  char base[64];
  std::snprintf(base, sizeof(base), "BugReport-%04u%02u%02u-%02u%02u%02u", t.wYear, t.wMonth, t.wDay, t.wHour,
                t.wMinute, t.wSecond);
  // Tries the base name, then "-2" up to "-100"; any error other than an existing folder stops at
  // once, and 100 taken names give an empty result.
  for (int n = 1; n <= 100; ++n) {
    std::string name = base;
    if (n > 1) name += "-" + std::to_string(n);
    std::string path = parent;
    // A backslash goes between only when the parent does not end with one; an empty parent gives a
    // bare name.
    if (!path.empty() && path.back() != '\\') path += '\\';
    path += name;
    if (CreateDirectoryA(path.c_str(), nullptr)) return path;
    if (GetLastError() != ERROR_ALREADY_EXISTS) return {};
  }
  return {};
}

std::string ProgramVersion() {
  char path[MAX_PATH] = {};
  // A null module is the running program, not this library, so the version is the program's.
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(path, &ignored);
  std::string version = "unknown";
  if (size > 0) {
    std::vector<char> data(size);
    VS_FIXEDFILEINFO* info = nullptr;
    UINT length = 0;
    if (GetFileVersionInfoA(path, 0, size, data.data()) &&
        VerQueryValueA(data.data(), "\\", reinterpret_cast<void**>(&info), &length) && info != nullptr &&
        length >= sizeof(*info)) {
      char text[64];
      std::snprintf(text, sizeof(text), "%u.%u.%u.%u", HIWORD(info->dwFileVersionMS),
                    LOWORD(info->dwFileVersionMS), HIWORD(info->dwFileVersionLS),
                    LOWORD(info->dwFileVersionLS));
      version = text;
    }
  }
  return "Crossword Nimbo " + version;
}

void RunBugReport(const char* origin, HWND game) {
  // One report at a time: asking again brings the open one forward.
  if (HWND open = FindWindowA(kBugReportClass, kBugReportTitle); open != nullptr) {
    DWORD process = 0;
    GetWindowThreadProcessId(open, &process);
    // A window of the same class and title in another process is ignored, and this one opens
    // anyway.
    if (process == GetCurrentProcessId()) {
      SetForegroundWindow(open);
      return;
    }
  }
  HINSTANCE instance = ThisLibrary();
  if (!Register(instance)) return;

  ReportWindow w;
  // strnlen reads at most 64 chars, so an origin without a terminating null is cut there.
  w.origin = origin != nullptr ? std::string(origin, strnlen(origin, 64)) : std::string();
  // Taken before the report window exists, so the picture never shows it.
  w.screenshot = TakeScreenshot(game);
  w.files = nimbo::win32::CreateFiles();
  w.support_address = nimbo::LoadLinks(*w.files).SupportAddress;

  // Centred on the primary screen, clamped to 0 when the screen is smaller than the window.
  const int x = std::max(0, (GetSystemMetrics(SM_CXSCREEN) - kWidth) / 2);
  const int y = std::max(0, (GetSystemMetrics(SM_CYSCREEN) - kHeight) / 2);
  // Topmost: the program's own window may be, and must not hide it.
  w.window = CreateWindowExA(WS_EX_DLGMODALFRAME | WS_EX_TOPMOST, kBugReportClass, kBugReportTitle,
                             WS_POPUP | WS_CAPTION | WS_SYSMENU, x, y, kWidth, kHeight, nullptr, nullptr,
                             instance, &w);
  if (w.window == nullptr) {
    // The loop and its UnregisterClassA are never reached on this path, so the class is removed
    // here.
    UnregisterClassA(kBugReportClass, instance);
    return;
  }
  RECT client;
  GetClientRect(w.window, &client);
  const int width = client.right - 20;
  Child(w.window, "STATIC", "What went wrong? Please say what you did, what you expected and what happened.",
        0, -1, 10, 10, width, 32);
  w.text =
      Child(w.window, "EDIT", "", ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_TABSTOP,
            kTextId, 10, 46, width, client.bottom - 46 - 90);
  SendMessageA(w.text, EM_LIMITTEXT, kMaxTextChars, 0);
  w.status = Child(w.window, "STATIC",
                   w.screenshot ? "A picture of the game window goes with the report."
                                : "No game window is known: the report goes without a picture.",
                   0, kStatusId, 10, client.bottom - 82, width, 40);
  // Both buttons are 85 wide and right-aligned with 10 pixels between them and the edge.
  Child(w.window, "BUTTON", "Send", BS_DEFPUSHBUTTON | WS_TABSTOP, kSendId, client.right - 190,
        client.bottom - 34, 85, 24);
  Child(w.window, "BUTTON", "Cancel", BS_PUSHBUTTON | WS_TABSTOP, kCloseId, client.right - 95,
        client.bottom - 34, 85, 24);
  ShowWindow(w.window, SW_SHOW);
  SetForegroundWindow(w.window);
  SetFocus(w.text);

  // Every message of the thread is dispatched, so the caller's timers keep firing meanwhile.
  while (IsWindow(w.window)) {
    MSG msg;
    const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    // 0 means WM_QUIT was taken from the queue; it is posted again so the caller's own loop also
    // ends. -1 is a GetMessageA error.
    if (got == 0 || got == -1) {
      if (got == 0) PostQuitMessage(static_cast<int>(msg.wParam));  // for the caller's own loop
      DestroyWindow(w.window);
      break;
    }
    // IsDialogMessageA moves focus with Tab between the WS_TABSTOP controls and maps Enter and
    // Escape to the two button IDs.
    if (!IsDialogMessageA(w.window, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  // The window is gone by now; a class cannot be unregistered while a window of it exists.
  UnregisterClassA(kBugReportClass, instance);
}

}  // namespace davovozo
