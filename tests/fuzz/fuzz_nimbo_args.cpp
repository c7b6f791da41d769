// nimbo's picture and question commands with any words: an answer (exit 0) or one line on
// stderr (exit 2), never a crash. Words "@0" to "@3" stand for small files of our fixtures.
#include <cstdio>
#include <string>
#include <vector>

#include "command.h"
#include "fuzz_helper.h"

namespace {

// The commands that only read what they are given; play, practice and scan are left out.
const char* const kCommands[] = {"hash", "signature", "similar", "find", "count", "bounds", "questions"};
const char* const kFiles[] = {"tests/fixtures/pixel/rgb8.png", "resources/refs/157.bmp",
                              "tests/fixtures/pixel/palette4_trns.png",
                              "tests/fixtures/scan/data/questions.txt"};

bool OneLine(const std::string& text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace nimbo;
  fuzz::SilenceStdout();
  if (size == 0) return 0;
  const std::string name = kCommands[data[0] % std::size(kCommands)];
  std::vector<std::string> words;
  const std::string_view rest = fuzz::AsText(data + 1, size - 1);
  size_t start = 0;
  while (start <= rest.size() && !rest.empty()) {
    const size_t end = std::min(rest.find('\0', start), rest.size());
    std::string word(rest.substr(start, end - start));
    if (word.size() == 2 && word[0] == '@' && word[1] >= '0' && word[1] <= '3') {
      word = fuzz::SourcePath(kFiles[word[1] - '0']);
    }
    words.push_back(word);
    start = end + 1;
  }
  std::string error;
  const int status = tool::RunCommand(name, words, &error);
  NIMBO_FUZZ_CHECK(status == 0 || status == 2);
  NIMBO_FUZZ_CHECK((status == 2) == !error.empty());
  NIMBO_FUZZ_CHECK(OneLine(error));
  return 0;
}
