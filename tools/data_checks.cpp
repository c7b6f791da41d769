/*
 * Checks data file bytes before use, turning the first problem found into a message for the
 * maintainer. Each check first rejects control bytes through NotText. The question and puzzle
 * checks then walk the non-empty lines with FirstLineProblem, keeping their own state in the
 * lambda they pass. Each returns "" when nothing is wrong. LineOf turns byte offsets into line
 * numbers for the messages.
 */
#include "data_checks.h"

#include <algorithm>
#include <cstdio>

namespace nimbo::tool {
namespace {

// The line that `pos` is on, counting CR LF, CR and LF as one line end each.
size_t LineOf(std::string_view bytes, size_t pos) {
  size_t line = 1;
  for (size_t i = 0; i < pos; ++i) {
    if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n'))) ++line;
  }
  return line;
}

std::string NotText(std::string_view bytes) {
  const auto control = std::find_if(bytes.begin(), bytes.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    // Tab, CR and LF pass, and so do bytes from 0x80 up, because of the unsigned cast; DEL is
    // rejected.
    return (u < 0x20 && c != '\t' && c != '\r' && c != '\n') || u == 0x7F;
  });
  if (control == bytes.end()) return "";
  const auto pos = static_cast<size_t>(control - bytes.begin());
  char byte[8];
  std::snprintf(byte, sizeof byte, "0x%02x", static_cast<unsigned char>(*control));
  return "not a text file: control byte " + std::string(byte) + " on line " +
         std::to_string(LineOf(bytes, pos)) + " (offset " + std::to_string(pos) + ")";
}

// Calls `line` with each non-empty line and the offset it starts at, until it returns a problem.
template <typename Check>
std::string FirstLineProblem(std::string_view bytes, Check line) {
  for (size_t pos = 0; pos < bytes.size();) {
    // find_first_of gives npos past the last line end; min clamps that to the size.
    const size_t end = std::min(bytes.find_first_of("\r\n", pos), bytes.size());
    // The empty stretch inside CR LF, and blank lines, are skipped, so callers see only non-empty
    // lines.
    if (end > pos) {
      if (std::string problem = line(bytes.substr(pos, end - pos), pos); !problem.empty()) return problem;
    }
    pos = end + 1;
  }
  return "";
}

}  // namespace

std::string QuestionFileProblem(std::string_view bytes) {
  if (std::string problem = NotText(bytes); !problem.empty()) return problem;
  // Toggles on every non-empty line, so only the 1st, 3rd, ... lines must hold ':'; answer lines
  // are not checked.
  bool question = true;  // what the next non-empty line is
  return FirstLineProblem(bytes, [&](std::string_view line, size_t pos) -> std::string {
    const bool was_question = question;
    question = !question;
    if (was_question && line.find(':') == std::string_view::npos) {
      return "not a question file: line " + std::to_string(LineOf(bytes, pos)) +
             " should be a question KEY:SIGNATURE but has no ':'";
    }
    return "";
  });
}

std::string PuzzleFileProblem(std::string_view bytes) {
  if (std::string problem = NotText(bytes); !problem.empty()) return problem;
  bool named = false;
  std::string problem = FirstLineProblem(bytes, [&](std::string_view line, size_t pos) -> std::string {
    const size_t colon = line.find(':');
    // A colon at position 0 would leave the key empty.
    if (colon == std::string_view::npos || colon == 0) {
      return "not a puzzle file: line " + std::to_string(LineOf(bytes, pos)) + " should be KEY:TEXT";
    }
    named = true;
    return "";
  });
  // Bytes with no non-empty line pass the walk, so the flag catches empty files.
  if (problem.empty() && !named) problem = "not a puzzle file: no KEY:TEXT line";
  return problem;
}

std::string MarkerProblem(std::string_view bytes) {
  if (std::string problem = NotText(bytes); !problem.empty()) return problem;
  // A digit anywhere in the bytes is enough.
  if (std::none_of(bytes.begin(), bytes.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return "not a version marker: it has no digit, and the program reads its version from the digits";
  }
  return "";
}

}  // namespace nimbo::tool
