// nimbo update: the program's data file update, run on a program folder, saying what it did.
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "args.h"
#include "linux/curl_downloader.h"
#include "linux/files.h"
#include "questions/questions_file.h"
#include "settings/config.h"
#include "ui/notices.h"
#include "update/updater.h"

namespace nimbo::tool {
namespace {

namespace fs = std::filesystem;

// A file's bytes before and after, or nullopt when it is not there.
std::optional<std::string> Contents(platform::Files& files, const std::string& path) {
  // Runs the data update the program runs at start, on a real program folder with a curl
  // downloader, and reports what changed. RunUpdate snapshots the version marker, questions and
  // puzzle files through Contents before UpdaterThread runs and reads them again after it, so
  // Shown and Change can compare the two states. MakeUpdatePlan supplies every path and the server
  // base, so it comes before the snapshots. The hooks collect the notices the window would show,
  // and these are printed at the end.
  return files.ReadAtMost(path, kMaxDownloadBytes);
}

std::string Shown(const std::optional<std::string>& marker) {
  if (!marker) return "none";
  std::string text = *marker;
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
  // The quotes set a present but empty marker apart from none.
  return "\"" + OneLine(text) + "\"";
}

const char* Change(const std::optional<std::string>& before, const std::optional<std::string>& after) {
  // optional's == compares presence first, then bytes: two absent files count as unchanged, and a
  // file that disappears counts as changed.
  if (before == after) return "unchanged";
  return before ? "changed" : "written";
}

int RunUpdate(const Args& words) {
  const ParsedArgs args(words, {{"ca-file"}}, 1, 1);
  const std::string folder = args.positional()[0];
  if (!fs::is_directory(folder)) throw UsageError{"no program folder " + folder};
  const std::string ca_file = args.Get("ca-file").value_or("");
  // Only a given file is checked; without --ca-file the downloader gets an empty string.
  if (!ca_file.empty() && !fs::is_regular_file(ca_file)) throw UsageError{"no certificate file " + ca_file};

  linux_backend::RealFiles files(folder);
  linux_backend::CurlDownloader downloader({}, kMaxDownloadBytes, ca_file);
  const UpdatePlan plan = MakeUpdatePlan(files);
  const auto marker_before = Contents(files, plan.current_version_path);
  const auto questions_before = Contents(files, plan.questions_path);
  const auto puzzles_before = Contents(files, plan.puzzle_path);

  // The program's hooks, with the window's notices written out instead of shown.
  std::vector<std::string> notices;
  QuestionDb questions;
  std::atomic<bool> loaded{false};
  UpdateHooks hooks;
  hooks.load_questions = [&] {
    // The no-op wait lets loading run without pausing; a failed load adds the notice the window
    // would show.
    const bool ok = LoadQuestions(files, questions, loaded, [](uint32_t) {});
    if (!ok) notices.emplace_back(ui::kNoQuestionsText);
    return ok;
  };
  hooks.server_unreachable = [&](const std::string& base) {
    notices.push_back(ui::ServerUnreachableText(base));
  };
  // This is a plain call, so the reports below run only after it returns, and they read the files
  // it may have replaced.
  UpdaterThread(files, downloader, plan, hooks);

  // An empty server_base is reported as a refused setting, and the configured value, or its
  // default, is read back from the config for display.
  if (plan.server_base.empty()) {
    CConfig config(files);
    std::printf("server: none (refused: %s)\n",
                OneLine(config.GetString(kServerBaseSection, kServerBaseKey, kDefaultServerBase)).c_str());
  } else {
    std::printf("server: %s\n", plan.server_base.c_str());
  }
  std::printf("version.current.dat: %s, now %s\n", Shown(marker_before).c_str(),
              Shown(Contents(files, plan.current_version_path)).c_str());
  std::printf("questions.txt: %s\n", Change(questions_before, Contents(files, plan.questions_path)));
  std::printf("mps.txt: %s\n", Change(puzzles_before, Contents(files, plan.puzzle_path)));
  // When loaded is false, 0 is printed whatever questions holds.
  std::printf("question records loaded: %zu\n", loaded ? questions.size() : size_t{0});
  for (const std::string& notice : notices) std::printf("notice: %s\n", notice.c_str());
  return 0;
}

}  // namespace

NIMBO_COMMAND(update, "update", "update PROGRAM_DIR [--ca-file FILE]",
              "the program's data file update on a program folder, and what it did",
              "Runs the data file update the program runs at start on PROGRAM_DIR (its Vorlix.ini\n"
              "names the server, [UPDATE] ServerBase:=), then loads its questions.txt, and prints one\n"
              "line each: the server, version.current.dat before and after, whether questions.txt and\n"
              "mps.txt changed, the question records loaded, and each notice the program's\n"
              "window would show (\"notice: ...\"). A maintainer's check of an update server.\n"
              "  PROGRAM_DIR\n"
              "      the folder the program runs from: its data files change as the program's would\n"
              "  --ca-file FILE\n"
              "      trust the certificates in this PEM file, and no others, for an https server (a test\n"
              "      server's own); the server's certificate is verified in any case\n",
              RunUpdate);

}  // namespace nimbo::tool
