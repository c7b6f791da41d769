/*
 * Turns a person's play into data records. ParsePersonScript reads click, type and wait lines into
 * steps. ClueRecorder is driven by Look before each action and Typed for each key, with Finish at
 * the end. Through LookAtGame it learns which clue line is selected and collects the typed answer
 * for each line's signature. AddLearned then checks the key, picture key and clues, the shape of
 * the existing questions file, and, through Misleading, that no clue could be confused with
 * another record. It returns both files' bytes with the new CR LF-ended records appended.
 */
#include "learn.h"

#include <charconv>
#include <set>

#include "look.h"
#include "questions/clue_lines.h"
#include "questions/questions_file.h"
#include "recut.h"
#include "screen/model.h"
#include "screen/puzzle_id.h"
#include "screen/scan.h"

namespace nimbo::tool {

namespace {

// Splits on spaces, tabs and CR, so a script with CR LF line ends parses like one with LF.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    const size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// The whole text must parse and lie in [min, max]; "12x" fails because parsing stops before the
// end.
bool Number(std::string_view text, int64_t min, int64_t max, int64_t& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && out >= min && out <= max;
}

// The non-empty lines of a question file as the program pairs them, and whether the file ends
// in a line end.
struct FileLines {
  int count = 0;
  bool ends_with_line_end = true;
  bool last_line_single = false;    // the last line is one character without a line end
  std::set<std::string> questions;  // the question lines (1st, 3rd, ...)
};

// What ends a line for the program's question reader: CR, LF and NUL.
constexpr std::string_view kLineEnds("\r\n\0", 3);

// Splits at CR, LF and NUL, skips empty stretches and takes even-indexed lines as questions. For
// example "K:a\r\nA\r\nK:b" gives count 3, questions {K:a, K:b}, and no final line end; its last
// line is three characters, so last_line_single stays false.
FileLines LinesOf(const std::string& bytes) {
  FileLines f;
  size_t i = 0;
  while (i < bytes.size()) {
    size_t end = bytes.find_first_of(kLineEnds, i);
    if (end == std::string::npos) end = bytes.size();
    if (end > i) {
      const std::string line = bytes.substr(i, end - i);
      if (f.count % 2 == 0) f.questions.insert(line);
      ++f.count;
    }
    i = end + 1;
  }
  // An empty file counts as ending in a line end, so nothing is put before the first record.
  f.ends_with_line_end = bytes.empty() || kLineEnds.find(bytes.back()) != std::string_view::npos;
  if (!f.ends_with_line_end) {
    const size_t start = bytes.find_last_of(kLineEnds);
    // start + 1 is where the last line begins; e.g. "Q\r\nX" gives start 2 and 4 - 3 = 1, so the
    // last line is single.
    f.last_line_single = bytes.size() - (start == std::string::npos ? 0 : start + 1) == 1;
  }
  return f;
}

bool HasLineBreak(std::string_view text) {
  return text.find_first_of(kLineEnds) != std::string_view::npos;
}

// The solver answers a clue line with a record of its puzzle this similar; the vote counts a
// record of any puzzle this similar.
constexpr int32_t kAnswerThreshold = 70;
constexpr int32_t kVoteThreshold = 75;

bool Alike(std::string_view a, std::string_view b) {
  // Both argument orders are tried, so the pair is alike if either order passes the threshold.
  return SignatureSimilar(a, b, kAnswerThreshold) || SignatureSimilar(b, a, kAnswerThreshold);
}

// Why the learned clues would mislead the program, or "": two that the solver could take for each
// other, one alike to another record of the puzzle, or one that would vote for another puzzle.
std::string Misleading(const std::string& questions, const std::string& key,
                       const std::vector<LearnedClue>& clues) {
  // Every pair of learned clues is compared before the stored records.
  for (size_t i = 0; i < clues.size(); ++i) {
    for (size_t j = i + 1; j < clues.size(); ++j) {
      if (Alike(clues[i].signature, clues[j].signature))
        return "the clues answered " + clues[i].answer + " and " + clues[j].answer +
               " look alike to the solver: it could answer one with the other";
    }
  }
  QuestionList stored;
  ReadQuestionFile(questions, stored);
  for (const qna record : stored) {
    const std::string stored_key = KeyPart(record.question);
    const std::string stored_line = ValuePart(record.question);
    for (const LearnedClue& c : clues) {
      // For the same puzzle, an identical signature is the same question (AddLearned skips it),
      // but a merely alike one is refused; other puzzles' records use the vote threshold.
      if (stored_key == key) {
        if (stored_line != c.signature && Alike(stored_line, c.signature))
          return "the clue answered " + c.answer + " looks alike to the puzzle's record answered " +
                 std::string(record.answer);
      } else if (SignatureSimilar(stored_line, c.signature, kVoteThreshold)) {
        return "the clue answered " + c.answer + " would vote for " + stored_key + " (its record answered " +
               std::string(record.answer) + ")";
      }
    }
  }
  return "";
}

}  // namespace

std::optional<std::vector<PersonStep>> ParsePersonScript(std::string_view text, std::string* error) {
  std::vector<PersonStep> steps;
  int number = 0;
  // Splits at LF only; number counts every line, comments and blanks included, for the error
  // messages.
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++number;
    const auto words = Words(line);
    // '#' counts only as the first character of the first word, so indented comments work.
    if (words.empty() || words[0].front() == '#') continue;
    // Writes through error, so callers must pass a non-null pointer before any line can fail.
    auto fail = [&](const std::string& why) {
      *error = "line " + std::to_string(number) + ": " + why;
      return std::nullopt;
    };
    PersonStep step;
    int64_t a = 0;
    int64_t b = 0;
    if (words[0] == "click") {
      if (words.size() != 3 || !Number(words[1], 0, 100000, a) || !Number(words[2], 0, 100000, b))
        return fail("click wants two whole numbers, X and Y");
      step.kind = PersonStep::Kind::kClick;
      step.at = {static_cast<int32_t>(a), static_cast<int32_t>(b)};
    } else if (words[0] == "type") {
      // Exactly one word: "type ab c" fails.
      if (words.size() != 2) return fail("type wants one word of letters and '.'");
      for (const char c : words[1]) {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '.'))
          return fail(std::string("type takes letters and '.', not '") + c + "'");
      }
      step.kind = PersonStep::Kind::kType;
      step.text = std::string(words[1]);
    } else if (words[0] == "wait") {
      // A wait is 0 to 3600000 milliseconds.
      if (words.size() != 2 || !Number(words[1], 0, 3600000, a)) return fail("wait wants milliseconds");
      step.kind = PersonStep::Kind::kWait;
      step.ms = static_cast<uint32_t>(a);
    } else {
      return fail("unknown action '" + std::string(words[0]) + "': click, type or wait");
    }
    steps.push_back(std::move(step));
  }
  return steps;
}

GameLook LookAtGame(platform::WindowSystem& windows, platform::ScreenSource& screen,
                    platform::Resources& refs) {
  GameLook look;
  const PixelImage frame = SnapshotGame(windows, screen);
  // Without a valid frame the look stays default: layout 0, no key, nothing selected.
  if (!frame.valid()) return look;
  const ScreenReport located = LocateScreen(refs, frame, Candidates::kAnswerOnly);
  look.screen_layout = located.screen_layout;
  // The picture key and clue lines are read only on the puzzle screen.
  if (located.screen_layout != layout::kPuzzle) return look;
  look.picture_key = PictureKey(frame, located.origin);
  ActionRectTable rects = MakeActionRects(located.origin);
  ScanResults scan;
  ReadClueLines(refs, frame, located.origin, rects, scan);
  for (size_t i = 0; i < scan.ClueLines.size(); ++i) {
    // If several lines read as selected, the last one wins.
    if (scan.ClueLineSelected[i]) look.selected = scan.ClueLines[i];
  }
  return look;
}

void ClueRecorder::Look() {
  const GameLook look = LookAtGame(windows_, screen_, refs_);
  // Off the puzzle screen this becomes "", so keys typed there collect under no signature and are
  // dropped.
  selected_ = look.selected;
  // The first display of the puzzle keys it in the puzzle file.
  if (picture_key_.empty() && look.screen_layout == layout::kPuzzle) picture_key_ = look.picture_key;
}

void ClueRecorder::Typed(char key) {
  // A different selection closes the previous clue first, so letters go to the line selected at
  // the last Look.
  if (selected_ != current_.signature) {
    Close();
    current_.signature = selected_;
  }
  if (key == '.') {
    // '.' erases one letter; on an empty answer it does nothing.
    if (!current_.answer.empty()) current_.answer.pop_back();
  } else {
    // Lower case is raised, e.g. 'q' is stored as 'Q'.
    current_.answer += static_cast<char>(key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key);
  }
}

void ClueRecorder::Finish() {
  Close();
}

void ClueRecorder::Close() {
  // Keys typed with no line selected, or answers erased to nothing, leave no clue.
  if (!current_.signature.empty() && !current_.answer.empty()) {
    // Typed again later: the last answer stands.
    std::erase_if(clues_, [this](const LearnedClue& c) { return c.signature == current_.signature; });
    clues_.push_back(current_);
  }
  current_ = {};
}

std::string PuzzleKeyProblem(const std::string& key) {
  // A ':' would split KEY:VALUE in the wrong place, and a line end would break the line pairing.
  if (key.empty() || key.find(':') != std::string::npos || HasLineBreak(key))
    return "the puzzle key '" + key + "' would break the files: it must be one line without ':'";
  return "";
}

std::optional<DataUpdate> AddLearned(const std::string& questions, const std::string& mps,
                                     const std::string& key, const std::string& picture_key,
                                     const std::vector<LearnedClue>& clues, std::string* error) {
  auto refuse = [error](const std::string& why) {
    *error = why;
    return std::nullopt;
  };
  if (const std::string why = PuzzleKeyProblem(key); !why.empty()) return refuse(why);
  // Only the length of 10 and the "0x" prefix are checked.
  if (picture_key.size() != 10 || picture_key.rfind("0x", 0) != 0)
    return refuse("no picture key of the puzzle ('" + picture_key + "'): was its first display seen?");
  for (const LearnedClue& c : clues) {
    if (c.signature.empty() || HasLineBreak(c.signature))
      return refuse("a clue line's signature would break questions.txt");
    if (c.answer.empty() || HasLineBreak(c.answer))
      return refuse("the answer '" + c.answer + "' would break questions.txt");
  }
  const FileLines lines = LinesOf(questions);
  // Appending after such a line would hide it from the program's reader.
  if (lines.last_line_single)
    return refuse(
        "questions.txt ends in a one-character line without a line end, which the program does not read");
  // An odd count would make the first appended question be read as the dangling question's answer.
  if (lines.count % 2 != 0) return refuse("questions.txt ends with a question that has no answer");

  if (const std::string why = Misleading(questions, key, clues); !why.empty()) return refuse(why);

  DataUpdate update;
  update.questions = questions;
  // Ends the last line so the first appended record starts on its own line.
  if (!lines.ends_with_line_end) update.questions += "\r\n";
  for (const LearnedClue& c : clues) {
    const std::string question = key + ":" + c.signature;
    // Compared with the question lines already in the file before this update.
    if (lines.questions.count(question) != 0) continue;
    update.questions += question + "\r\n" + c.answer + "\r\n";
    ++update.added_questions;
  }
  update.mps = mps;
  const std::string entry = key + ":" + picture_key;
  bool listed = false;
  // An entry counts as listed only if a whole line equals it, since compare also checks the
  // length.
  for (size_t i = 0; i < mps.size();) {
    size_t end = mps.find_first_of("\r\n", i);
    if (end == std::string::npos) end = mps.size();
    if (mps.compare(i, end - i, entry) == 0) listed = true;
    i = end + 1;
  }
  if (!listed) {
    // Same reason as for questions.txt: the entry must start on a fresh line.
    if (!mps.empty() && mps.back() != '\n' && mps.back() != '\r') update.mps += "\r\n";
    update.mps += entry + "\r\n";
    update.added_mps = true;
  }
  return update;
}

}  // namespace nimbo::tool
