// The watching half of the game screen: window discovery, the game-area search and the scan.
// The executor (input/) plays through the same GameWindow; app/ puts the two together.
#pragma once

#include <atomic>
#include <vector>

#include "gfx/image.h"
#include "platform/platform.h"
#include "screen/model.h"
#include "screen/puzzle_id.h"
#include "screen/scale_look.h"
#include "screen/search_memo.h"

namespace nimbo {

// The platform services the scan reads the desktop through. Owned by the backend.
struct ScreenServices {
  platform::WindowSystem& windows;
  platform::ScreenSource& screen;
  platform::Input& input;
  platform::Clock& clock;
  platform::MessagePump& pump;
  platform::Resources& resources;
  platform::Files& files;
};

// What the scan reads of the play state, which the engine owns. Taken when a scan starts: the
// scan reads it only before it dispatches any message, so the values are the ones it would
// have read at each use.
struct PlayMode {
  bool auto_play = false;
  bool hint_mode = false;
  bool clue_unanswered = false;
};

struct ScanOutcome {
  StateString state;
  // The engine's answer no longer fits what shows (unknown puzzle, selection items gone):
  // the owner clears it.
  bool answer_stale = false;
};

// The state structs are the program's (see app/context.h); the references outlive the scanner.
struct ScanState {
  GameWindow& game;
  ScanResults& scan;
  AreaSearchState& area;
  CaptureState& capture;
  // Raised once the question database has been loaded (on the updater's thread).
  const std::atomic<bool>& questions_loaded;
  // The program's own main window, never a game window candidate; set once it exists.
  const platform::WindowHandle& main_window;
};

class GameScanner {
 public:
  GameScanner(ScreenServices services, ScanState state, QuestionLines questions)
      : io_(services), st_(state), questions_(std::move(questions)) {}

  // Window discovery (screen/windows.cpp): sets game.handle.
  bool FindGameWindow();

  // The game-area search (screen/area_search.cpp): takes the frame and sets game.origin and
  // game.ActionRects where the game shows. Browser preparation waits while auto-play runs.
  // While the game does not show, it looks every kScaleLookPeriodMs whether the game is drawn
  // at another scale (area.GameScalePercent).
  bool SearchGameArea(bool auto_play);

  // The scan (screen/scan.cpp): a new 59-character StateString.
  ScanOutcome Scan(const PlayMode& mode);

  // The executor is about to press the element of `position`. A mark left from a screen that
  // is no longer on show is pressed kStalePressLimit times, then taken as gone: pressing it
  // for ever would click on whatever the new screen shows there.
  void NotePress(int position);

  // What the next scans read and the executor presses, in screen coordinates: the home icon's
  // strip; the wide search's upper half of the window until the game is located on a screen with
  // an anchor; and once it is located, where its page may lie (GameAreaAt). Each is clipped to
  // the game window's rectangle; none without a game window.
  std::vector<WinRect> AreasRead();

  // The frame the last area search took (the window's pixels, window coordinates); invalid
  // before the first and when the window had no rectangle.
  const PixelImage& frame() const { return frame_; }

  // Forgets the answers of earlier searches, so that the next scan searches everything afresh
  // (its answers are the same either way).
  void ForgetSearches() {
    searches_.Clear();
    picture_hash_.Clear();
  }

 private:
  bool ScanPuzzleScreen(const PlayMode& mode, const PixelImage& frame, bool& answer_stale);
  void LookForScale(uint32_t now);
  void Evaluate(const PixelImage& frame, int position);

  ScreenServices io_;
  ScanState st_;
  QuestionLines questions_;
  PixelImage frame_;
  // The answers of recent searches of the frames, for the searches that repeat while the
  // regions they read stay unchanged. Kept here, where the frames are taken.
  SearchMemo searches_;
  // The picture key's last region and hash.
  HashMemo picture_hash_;
  ScaleLook scale_look_;
};

}  // namespace nimbo
