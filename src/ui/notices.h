// Notices: plain sentences that tell the user what keeps the program from working as it should
// (no question database, an update server that does not answer). The window shows them in a
// band across the bottom of the hint display, the one place of the skin wide enough for a
// sentence: the status lines are a third of its width, and line 4 lies over line 2.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "ui/canvas.h"

namespace nimbo::ui {

// What a notice is about; the band lists them in this order.
enum class Notice {
  kNone,
  kNoQuestions,
  kServerUnreachable,
  kWindowPlacement,  // the program moved its window off the game, or found no room to
  kGameScale,        // the game drawn at a scale other than 100 %
};

constexpr std::string_view kNoQuestionsText = "No question database: questions.txt is missing or empty.";
// "Update server unreachable: " and the server's address as the settings give it.
std::string ServerUnreachableText(std::string_view server_base);

// The notices shown now, one text per kind. Set and Clear may come from any thread (the data
// file updater sets its notices on its own).
class NoticeBoard {
 public:
  // Returns whether the text changed.
  bool Set(Notice notice, std::string text);
  bool Clear(Notice notice);
  // The texts in Notice order.
  std::vector<std::string> Texts() const;
  // One notice's text; empty when it is not shown.
  std::string Text(Notice notice) const;

 private:
  mutable std::mutex mutex_;
  std::map<Notice, std::string> texts_;
};

// The notices' look: white status-line text on a dark red band.
constexpr Font kNoticeFont{"Arial", 13, 400};
constexpr Color kNoticeBandColor = MakeColor(0x6B, 0x1A, 0x1A);
constexpr Color kNoticeEdgeColor = MakeColor(0xD9, 0x5C, 0x3F);
constexpr Color kNoticeTextColor = MakeColor(255, 255, 255);
constexpr int32_t kNoticeMargin = 3;

// `text` broken into lines no wider than `width` as `canvas` measures them: at blanks where it
// can, inside a word that is wider than a line by itself (an address). Blanks at a break are
// dropped. At least one character goes on every line, however narrow.
std::vector<std::string> WrapText(const Canvas& canvas, std::string_view text, const Font& font,
                                  int32_t width);

// Where the band of `texts` lies in `area` of a canvas: across the area's width at its bottom,
// as high as the wrapped lines need; empty without texts.
WinRect NoticeBand(const Canvas& canvas, const std::vector<std::string>& texts, const WinRect& area);

// Paints the band of `texts` in `area`: the band colour with a one-pixel edge on top, then each
// text's lines from the top-left, the texts one after the other.
void PaintNotices(Canvas& canvas, const std::vector<std::string>& texts, const WinRect& area);

}  // namespace nimbo::ui
