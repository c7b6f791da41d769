// Named game states for pictures: `nimbo practice shot`, the reference cutter and the tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "practice/game.h"

namespace nimbo::practice {

std::vector<std::string> SceneNames();
// Brings a fresh game (overlays off, no loading screen) into the named state by playing it as
// a player would; false for an unknown name. "end" and "overlay" name the first of their kind.
bool SetUpScene(Game& game, std::string_view name);
// Options a scene's game is made with.
GameOptions SceneOptions();

// Player moves, in page coordinates.
Point CellCentre(const Crossword& puzzle, int row, int col);
void ClickCell(Game& game, int row, int col);
void TypeText(Game& game, std::string_view letters);  // '.' is a Backspace
// Selects a word through its first cell (twice when it is a down word that starts where an
// across word passes).
void SelectWord(Game& game, int word);
// Selects a word and types its answer.
void SolveWord(Game& game, int word);
// Solves every word not solved yet.
void FillBoard(Game& game);
// Clicks the button's rectangle in its centre.
void ClickRect(Game& game, const Rect& rect);

}  // namespace nimbo::practice
