// nimbo publish: a folder of data files laid out as the update server serves them.
#include <cstdio>
#include <filesystem>
#include <string>

#include "args.h"
#include "data_checks.h"
#include "linux/read_file.h"
#include "practice/data.h"
#include "questions/puzzle_file.h"
#include "questions/questions_file.h"
#include "update/updater.h"

namespace nimbo::tool {
namespace {

namespace fs = std::filesystem;

// The program's own names for the files, and the ones the server has them under.
constexpr const char* kServerFolder = "appdata";
// Copies the three data files from DATA_DIR into OUT_DIR/appdata under the names the update server
// uses, after checking each one. ReadChecked and MarkerText turn every refusal into a UsageError
// before anything is written. Place then writes each file to a .part neighbour and renames it into
// place. The questions and puzzles are placed before the version marker. A summary line with the
// version and the counts follows the writes.
constexpr const char* kServerQuestions = "crosswordcove_hd.questions.txt";
constexpr const char* kServerPuzzles = "crosswordcove_hd.mps.txt";
constexpr const char* kServerMarker = practice::kVersionFileName;
constexpr const char* kProgramMarker = "version.current.dat";

// Reads at most max_bytes of path and passes them to problem_of; a failed read or any non-empty
// problem text throws with the file named, so the caller only ever gets bytes that passed the
// check.
std::string ReadChecked(const fs::path& path, size_t max_bytes, std::string (*problem_of)(std::string_view)) {
  auto file = linux_backend::ReadFileAtMost(path.string(), max_bytes);
  if (!file.bytes) throw UsageError{"cannot publish " + path.string() + ": " + file.error};
  if (const std::string problem = problem_of(*file.bytes); !problem.empty()) {
    throw UsageError{"cannot publish " + path.string() + ": " + problem};
  }
  return std::move(*file.bytes);
}

// The marker: --version, else the server's name in DATA_DIR, else a program folder's.
std::string MarkerText(const ParsedArgs& args, const fs::path& data) {
  if (const auto version = args.Get("version")) {
    if (const std::string problem = MarkerProblem(*version); !problem.empty()) {
      throw UsageError{"--version " + *version + ": " + problem};
    }
    // An option value gets a CR LF ending, so --version 1.2 becomes the bytes 1.2\r\n; RunPublish
    // strips those bytes again for its message.
    return *version + "\r\n";
  }
  // The server's name is tried first, so when DATA_DIR holds both marker files, kServerMarker's
  // file is the one published.
  for (const char* name : {kServerMarker, kProgramMarker}) {
    if (fs::exists(data / name)) return ReadChecked(data / name, kMaxMarkerBytes, MarkerProblem);
  }
  throw UsageError{"no version marker in " + data.string() + " (" + kServerMarker + " or " + kProgramMarker +
                   "): give one with --version"};
}

// Written beside its place and moved over it, so a server never serves half a file.
void Place(const fs::path& path, const std::string& bytes) {
  // The .part file sits in the same folder as its target, and the rename replaces any file already
  // at path in one step.
  const fs::path part = path.string() + ".part";
  WriteFile(part, bytes);
  std::error_code ec;
  fs::rename(part, path, ec);
  if (ec) throw UsageError{"cannot write " + path.string() + ": " + ec.message()};
}

int RunPublish(const Args& words) {
  const ParsedArgs args(words, {{"version"}}, 2, 2);
  const fs::path data = args.positional()[0];
  const std::string questions =
      ReadChecked(data / "questions.txt", kMaxQuestionFileBytes, QuestionFileProblem);
  QuestionList records;
  // A false result is reported as a file with no record; QuestionFileProblem has already accepted
  // the file's form by this point.
  if (!ReadQuestionFile(questions, records)) {
    throw UsageError{"cannot publish " + (data / "questions.txt").string() + ": it holds no record"};
  }
  const std::string puzzles = ReadChecked(data / "mps.txt", kMaxPuzzleFileBytes, PuzzleFileProblem);
  // The marker is settled before MakeFolder, so a missing or refused marker leaves OUT_DIR
  // untouched.
  const std::string marker = MarkerText(args, data);

  // Everything is checked before the first file is written; the marker goes last, so a
  // program that finds the new version finds its files already there.
  const fs::path out = MakeFolder((fs::path(args.positional()[1]) / kServerFolder).string());
  Place(out / kServerQuestions, questions);
  Place(out / kServerPuzzles, puzzles);
  Place(out / kServerMarker, marker);
  // Only non-empty puzzle lines are counted, for the message alone; the callback always returns
  // true.
  size_t puzzle_lines = 0;
  ForEachPuzzleLine(puzzles, [&puzzle_lines](std::string_view line) {
    puzzle_lines += !line.empty();
    return true;
  });
  // Only trailing CR and LF bytes are stripped, for display; OneLine escapes any other control
  // byte, and MarkerVersion still reads the full marker.
  std::string shown = marker;
  while (!shown.empty() && (shown.back() == '\r' || shown.back() == '\n')) shown.pop_back();
  std::printf("published version %s (%d): %zu question records, %zu puzzle lines in %s\n",
              OneLine(shown).c_str(), MarkerVersion(marker), records.size(), puzzle_lines,
              out.string().c_str());
  return 0;
}

}  // namespace

NIMBO_COMMAND(publish, "publish", "publish DATA_DIR OUT_DIR [--version V]",
              "the data files laid out for the update server",
              "Checks the data files of DATA_DIR and writes them into OUT_DIR as the update server serves\n"
              "them: OUT_DIR/appdata/crosswordcove_hd.questions.txt, crosswordcove_hd.mps.txt and\n"
              "crosswordcove_hd.version.dat. Any static web server that serves OUT_DIR as its root over\n"
              "https is an update server; [UPDATE] ServerBase:=https://HOST in Vorlix.ini points the\n"
              "program at it. Prints the version and the number of question records.\n"
              "  DATA_DIR\n"
              "      questions.txt, mps.txt and a version marker (crosswordcove_hd.version.dat, as nimbo\n"
              "      practice data writes it, or a program folder's version.current.dat). A file that is\n"
              "      not what it should be is refused with the reason and nothing is written:\n"
              "      questions.txt must be text whose lines pair up as KEY:SIGNATURE and answer, with a\n"
              "      record; mps.txt text of KEY:TEXT lines; the marker text with a digit\n"
              "  OUT_DIR\n"
              "      made when missing; files already there are replaced, the marker last\n"
              "  --version V\n"
              "      the marker's text in place of DATA_DIR's (\"1.2\"): the program fetches the data\n"
              "      whenever the server's version differs from its own\n",
              RunPublish);

}  // namespace nimbo::tool
