// Davovozo.dll, loaded by its full path so that no other folder can supply it.
#include "win32/app/support_library.h"

namespace nimbo::win32app {
namespace {

constexpr const char* kLibraryName = "Davovozo.dll";

template <typename Fn>
Fn Export(HMODULE module, const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace

SupportLibrary::SupportLibrary(const std::string& program_folder) {
  path_ = program_folder;
  if (!path_.empty() && path_.back() != '\\' && path_.back() != '/') path_ += '\\';
  path_ += kLibraryName;
  HMODULE module = LoadLibraryExA(path_.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (module == nullptr) return;
  request_a_feature_ = Export<VoidFn>(module, "RequestAFeature");
  forum_ = Export<VoidFn>(module, "Forum");
  help_file_ = Export<VoidFn>(module, "HelpFile");
  bug_report_ = Export<BugReportFn>(module, "BugReport");
  if (request_a_feature_ == nullptr || forum_ == nullptr || help_file_ == nullptr || bug_report_ == nullptr) {
    // Not our library, or a broken one: none of it is used.
    FreeLibrary(module);
    request_a_feature_ = forum_ = help_file_ = nullptr;
    bug_report_ = nullptr;
    return;
  }
  module_ = module;
}

SupportLibrary::~SupportLibrary() {
  if (module_ != nullptr) FreeLibrary(module_);
}

void SupportLibrary::SayMissing() const {
  const std::string text = "This command needs the support library, which is missing or damaged:\n" + path_ +
                           "\n\nInstall Crossword Nimbo again to restore it.";
  // Task-modal: no owner is known here, and the program's windows wait until it is closed.
  MessageBoxA(nullptr, text.c_str(), "Crossword Nimbo", MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
}

void SupportLibrary::RequestAFeature() {
  if (!loaded()) return SayMissing();
  request_a_feature_();
}

void SupportLibrary::Forum() {
  if (!loaded()) return SayMissing();
  forum_();
}

void SupportLibrary::HelpFile() {
  if (!loaded()) return SayMissing();
  help_file_();
}

void SupportLibrary::BugReport(const char* origin, HWND browser) {
  if (!loaded()) return SayMissing();
  bug_report_(origin, browser);
}

}  // namespace nimbo::win32app
