// The updater with a downloader that answers from the input: whatever comes, a data file is
// only ever the old one or a plausible new one within its limit, the marker moves only with
// both data files, and nothing temporary is left.
#include <map>
#include <string>

#include "fuzz_helper.h"
#include "memory_files.h"
#include "questions/puzzle_file.h"
#include "questions/questions_file.h"
#include "update/updater.h"

namespace {

using nimbo::testing::MemoryFiles;

const std::string kOldQuestions = "Old:S\r\nOLD\r\n";
const std::string kOldPuzzles = "Old:practice puzzle\r\n";

// Answers each URL with one part of the input and a result code chosen by one byte.
class InputDownloader : public nimbo::platform::Downloader {
 public:
  InputDownloader(MemoryFiles& files, std::map<std::string, std::pair<uint32_t, std::string>> answers)
      : files_(files), answers_(std::move(answers)) {}
  uint32_t DownloadToFile(const std::string& url, const std::string& path) override {
    const auto& [result, bytes] = answers_.at(url);
    // A failed download may still leave bytes behind, as a real one can.
    if (!bytes.empty() || result == 0) files_.Write(path, bytes);
    return result;
  }
  void DropCache(const std::string&) override {}

 private:
  MemoryFiles& files_;
  std::map<std::string, std::pair<uint32_t, std::string>> answers_;
};

uint32_t ResultOf(char code) {
  constexpr uint32_t kResults[] = {
      0, 0, 0, nimbo::platform::kDownloadFailure, nimbo::platform::kOutOfMemory, 0x80004005u};
  return kResults[static_cast<unsigned char>(code) % std::size(kResults)];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace nimbo;
  const auto parts = fuzz::Parts(fuzz::AsText(data, size), 5);
  const std::string codes = std::string(parts[0]) + std::string(3, '\0');
  const std::string local_marker(parts[1]);
  MemoryFiles files;
  files.Put("version.current.dat", local_marker);
  files.Put("questions.txt", kOldQuestions);
  files.Put("mps.txt", kOldPuzzles);
  const UpdatePlan plan = MakeUpdatePlan(files);
  InputDownloader net(files, {{plan.version_url, {ResultOf(codes[0]), std::string(parts[2])}},
                              {plan.questions_url, {ResultOf(codes[1]), std::string(parts[3])}},
                              {plan.puzzle_url, {ResultOf(codes[2]), std::string(parts[4])}}});
  QuestionDb db;
  std::atomic<bool> loaded{false};
  UpdateHooks hooks;
  hooks.load_questions = [&] { return LoadQuestions(files, db, loaded, [](uint32_t) {}); };
  const int result = UpdaterThread(files, net, plan, hooks);

  const std::string questions = files.files.at(plan.questions_path);
  const std::string puzzles = files.files.at(plan.puzzle_path);
  const bool questions_new = questions != kOldQuestions;
  const bool puzzles_new = puzzles != kOldPuzzles;
  NIMBO_FUZZ_CHECK(!questions_new || (questions == parts[3] && HoldsQuestionRecord(questions) &&
                                      questions.size() <= kMaxQuestionFileBytes));
  NIMBO_FUZZ_CHECK(!puzzles_new ||
                   (puzzles == parts[4] && NamesAPuzzle(puzzles) && puzzles.size() <= kMaxPuzzleFileBytes));
  const std::string marker = files.files.at(plan.current_version_path);
  if (marker != local_marker) {
    NIMBO_FUZZ_CHECK(marker == parts[2]);
    NIMBO_FUZZ_CHECK(ResultOf(codes[1]) == 0 && ResultOf(codes[2]) == 0);
    NIMBO_FUZZ_CHECK(HoldsQuestionRecord(parts[3]) && NamesAPuzzle(parts[4]));
  }
  for (const auto& [path, bytes] : files.files) NIMBO_FUZZ_CHECK(!path.ends_with(".part"));
  NIMBO_FUZZ_CHECK(result == (HoldsQuestionRecord(questions) ? 1 : 0));
  return 0;
}
