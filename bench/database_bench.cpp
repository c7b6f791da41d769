// The question database at the live game's size (100k records of about 1.5 KB): the puzzle vote,
// a solver run, the start copy of a run and the question-file load, each against the literal
// algorithm or a floor measured in the same run (counter baseline_ms).
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <unordered_map>

#include "../tests/memory_files.h"
#include "app/game_screen.h"
#include "engine/decision.h"
#include "heap_peak.h"
#include "linux/files.h"
#include "practice/big_database.h"
#include "questions/clue_lines.h"
#include "questions/puzzle_file.h"
#include "questions/questions_file.h"
#include "questions/signature_index.h"
#include "screen/puzzle_id.h"

namespace nimbo {
namespace {

constexpr size_t kRecords = 100000;
// The literal vote takes tens of seconds over 100k records: it is timed on the first records
// and scaled by the share it covers, as its cost is linear in the records.
constexpr size_t kLiteralSlice = 2000;
constexpr int32_t kVoteThreshold = 75;
constexpr int32_t kAnswerThreshold = 70;

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

template <typename F>
double MsPerCall(F&& f, int calls) {
  const double start = CpuSeconds();
  for (int i = 0; i < calls; ++i) benchmark::DoNotOptimize(f());
  return (CpuSeconds() - start) * 1e3 / calls;
}

struct Big {
  explicit Big(size_t count) : db(practice::MakeBigDatabase({.seed = 7, .records = count})) {
    auto list = std::make_shared<QuestionList>();
    for (const auto& record : db.records) list->Add(record.question, record.answer);
    records = list;
    questions.Publish(records);
    ForEachPuzzleLine(db.mps, [this](std::string_view line) {
      if (CountsForVote(line)) names.emplace_back(LineKey(line));
      return true;
    });
  }
  // A puzzle from the far end of the database, so an early exit cannot help.
  const practice::BigPuzzle& Puzzle() const { return db.puzzles[db.puzzles.size() - 3]; }

  practice::BigDatabase db;
  std::shared_ptr<const QuestionList> records;
  QuestionDb questions;  // the records as the loader publishes them, with their index
  std::vector<std::string> names;
};

const Big& World() {
  static const Big big(kRecords);
  return big;
}

using Counts = std::vector<int>;

// The vote as it is written today: every clue line against every record.
Counts LiteralVote(const QuestionList& records, size_t count, const std::vector<std::string>& names,
                   const std::vector<std::string>& clue_lines) {
  Counts counts(names.size(), 0);
  for (const std::string& clue : clue_lines) {
    for (size_t r = 0; r < count; ++r) {
      if (!SignatureSimilar(ValuePart(records[r].question), clue, kVoteThreshold)) continue;
      const std::string key = KeyPart(records[r].question);
      for (size_t i = 0; i < names.size(); ++i) counts[i] += names[i] == key;
    }
  }
  return counts;
}

// The same counts as the vote makes them, through the index published with the records.
Counts IndexedVote(const QuestionDb& questions, const std::vector<std::string>& names,
                   const std::vector<std::string>& clue_lines) {
  Counts counts(names.size(), 0);
  QuestionLinesOf(questions)([&](const IndexedLines& lines) {
    const auto votes = VoteCounts(lines, clue_lines);
    for (size_t i = 0; i < names.size(); ++i) {
      const auto it = votes.find(names[i]);
      counts[i] = it == votes.end() ? 0 : static_cast<int>(it->second);
    }
  });
  return counts;
}

// The vote as the scan runs it on the window's thread: the puzzle file read, the clue lines
// matched through the index, the winner chosen.
void BM_Vote(benchmark::State& state) {
  const Big& w = World();
  const auto& lines = w.Puzzle().screen_lines;
  // The two agree on a slice small enough for the literal vote.
  const Big slice(kLiteralSlice);
  const auto& slice_lines = slice.Puzzle().screen_lines;
  if (IndexedVote(slice.questions, slice.names, slice_lines) !=
      LiteralVote(*slice.records, slice.records->size(), slice.names, slice_lines)) {
    state.SkipWithError("indexed and literal votes disagree");
    return;
  }
  testing::MemoryFiles files;
  files.Put("mps.txt", w.db.mps);
  const QuestionLines questions = QuestionLinesOf(w.questions);
  ScanResults scan;
  scan.ClueLines = lines;
  for (auto _ : state) {
    scan.PuzzleKnown = false;
    VoteForPuzzle(files, questions, scan);
  }
  // Not always the puzzle on screen: an earlier puzzle holding the same clues wins a tie.
  if (!scan.PuzzleKnown) {
    state.SkipWithError("the vote found no puzzle");
    return;
  }
  size_t hits = 0;
  const auto& published = *w.questions.Indexed();
  for (const auto& line : published.index.SimilarEach(lines, kVoteThreshold, published.LineAt()))
    hits += line.size();
  state.counters["similar_records"] = static_cast<double>(hits);
  const double literal = MsPerCall([&] { return LiteralVote(*w.records, kLiteralSlice, w.names, lines); }, 1);
  state.counters["baseline_ms"] = literal * static_cast<double>(kRecords) / kLiteralSlice;
}
BENCHMARK(BM_Vote)->Unit(benchmark::kMillisecond);

// Not a figure of its own: what building the index costs once per load of the database.
void BM_IndexBuild(benchmark::State& state) {
  const Big& w = World();
  for (auto _ : state) benchmark::DoNotOptimize(IndexedQuestions(w.records).index.size());
}
BENCHMARK(BM_IndexBuild)->Unit(benchmark::kMillisecond)->Iterations(3);

SolverSnapshot Snapshot(const Big& w) {
  SolverSnapshot s;
  s.ClueLines = w.Puzzle().screen_lines;
  s.ClueLineSelected = w.Puzzle().selected;
  s.PuzzleKey = w.Puzzle().key;
  s.records = w.questions.Indexed();
  s.ScreenLayout = layout::kPuzzle;
  s.BoardRect = {0, 0, 600, 600};
  return s;
}

// A run written step by step as the solver's algorithm states it: every line against every
// record, the key compared first. Returns the answer, or "".
std::string LiteralSolve(const SolverSnapshot& s) {
  const QuestionList& records = *s.records->list;
  bool usable = false;
  for (const qna& r : records) usable = usable || KeyPart(r.question) == s.PuzzleKey;
  int found = 0;
  std::string answer;
  for (size_t i = 0; i < s.ClueLines.size(); ++i) {
    for (const qna& r : records) {
      if (usable && KeyPart(r.question) == s.PuzzleKey &&
          SignatureSimilar(ValuePart(r.question), s.ClueLines[i], kAnswerThreshold) && found == 0 &&
          s.ClueLineSelected[i]) {
        answer = r.answer;
        found = 1;
      }
    }
    if (found) break;
  }
  return answer;
}

void BM_Solver(benchmark::State& state) {
  const SolverSnapshot s = Snapshot(World());
  std::atomic<bool> unanswered{false};
  const SolverResult ours = Engine::Solve(s, unanswered);
  if (ours.text.value_or("") != LiteralSolve(s) || !ours.text) {
    state.SkipWithError("solver and literal run disagree, or no answer");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(Engine::Solve(s, unanswered));
  state.counters["baseline_ms"] = MsPerCall([&] { return LiteralSolve(s); }, 2);
}
BENCHMARK(BM_Solver)->Unit(benchmark::kMillisecond);

// What starting a run copies (the snapshot handed to the worker), against copying the records.
void BM_StartCopy(benchmark::State& state) {
  const SolverSnapshot s = Snapshot(World());
  for (auto _ : state) {
    SolverSnapshot copy = s;
    benchmark::DoNotOptimize(copy);
  }
  state.counters["baseline_ms"] = MsPerCall(
      [&] {
        QuestionList copy = *s.records->list;
        return copy.size();
      },
      2);
}
BENCHMARK(BM_StartCopy)->Unit(benchmark::kMicrosecond);

// A 50 MB questions.txt in a program folder of its own.
struct QuestionFile {
  QuestionFile()
      : folder(std::filesystem::temp_directory_path() / ("nimbo_bench_" + std::to_string(::getpid()))),
        files((std::filesystem::create_directories(folder), folder.string())) {
    const size_t records = 50u * 1000 * 1000 / 1500;
    const std::string bytes =
        practice::FormatBigQuestions(practice::MakeBigDatabase({.seed = 9, .records = records}));
    path = (folder / "questions.txt").string();
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    size_bytes = static_cast<double>(bytes.size());
  }
  ~QuestionFile() { std::filesystem::remove_all(folder); }
  std::filesystem::path folder;
  linux_backend::RealFiles files;
  std::string path;
  double size_bytes = 0;
};

// The file read and parsed into a list (the figure), against reading its bytes in one go (the
// floor). Counters: the heap's peak over the file's size while reading, and the whole load as
// the program runs it (read, parse, index, publish) with its own peak.
void BM_Load(benchmark::State& state) {
  QuestionFile file;
  double peak = 0;
  for (auto _ : state) {
    QuestionList list;
    bench::ResetHeapPeak();
    const size_t before = bench::HeapInUse();
    benchmark::DoNotOptimize(ReadQuestionFile(file.files, file.path, list));
    peak = std::max(peak, static_cast<double>(bench::HeapPeak() - before));
  }
  state.counters["file_mb"] = file.size_bytes / 1e6;
  state.counters["peak_over_file"] = peak / file.size_bytes;
  state.counters["baseline_ms"] = MsPerCall(
      [&] {
        std::ifstream in(file.path, std::ios::binary);
        std::string bytes(static_cast<size_t>(std::filesystem::file_size(file.path)), '\0');
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return bytes.size();
      },
      3);
  QuestionDb db;
  std::atomic<bool> loaded{false};
  bench::ResetHeapPeak();
  const size_t before = bench::HeapInUse();
  state.counters["program_load_ms"] =
      MsPerCall([&] { return LoadQuestions(file.files, db, loaded, [](uint32_t) {}); }, 1);
  state.counters["program_peak_over_file"] =
      static_cast<double>(bench::HeapPeak() - before) / file.size_bytes;
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace nimbo
