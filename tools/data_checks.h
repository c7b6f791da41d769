// What the nimbo commands check of the data files before they use or publish them. The program
// itself takes any bytes (a picture would load as records of noise); a maintainer's tool says
// what is wrong, with the line.
#pragma once

#include <string>
#include <string_view>

namespace nimbo::tool {

// Why the bytes are not a question database, or "" when they are one: text (no control byte
// but tab, CR and LF; bytes above 127 are Latin-1 letters) whose non-empty lines pair up as a
// question "KEY:SIGNATURE" and its answer.
std::string QuestionFileProblem(std::string_view bytes);

// Why the bytes are not a puzzle file, or "": text whose every non-empty line is "KEY:TEXT"
// with a key, at least one such line.
std::string PuzzleFileProblem(std::string_view bytes);

// Why the bytes are not a version marker, or "": text with a digit.
std::string MarkerProblem(std::string_view bytes);

}  // namespace nimbo::tool
