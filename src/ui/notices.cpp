/*
 * Keeps the current notice texts in a mutex-guarded map keyed by Notice, so the map's order is the
 * enum order in which the band lists them. Paints them as a band along the bottom of an area.
 * WrapText breaks each text to the band's inner width. NoticeBand and PaintNotices wrap with the
 * same font and width, so the band's height matches the lines painted into it.
 */
#include "ui/notices.h"

namespace nimbo::ui {

std::string ServerUnreachableText(std::string_view server_base) {
  return "Update server unreachable: " + std::string(server_base);
}

bool NoticeBoard::Set(Notice notice, std::string text) {
  std::lock_guard lock(mutex_);
  // operator[] inserts an empty entry for a new notice, so setting empty text on an absent notice
  // reports no change; Texts skips empty entries.
  std::string& kept = texts_[notice];
  if (kept == text) return false;
  kept = std::move(text);
  return true;
}

bool NoticeBoard::Clear(Notice notice) {
  std::lock_guard lock(mutex_);
  return texts_.erase(notice) != 0;
}

std::string NoticeBoard::Text(Notice notice) const {
  std::lock_guard lock(mutex_);
  const auto it = texts_.find(notice);
  return it == texts_.end() ? std::string() : it->second;
}

std::vector<std::string> NoticeBoard::Texts() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> texts;
  for (const auto& [notice, text] : texts_) {
    if (!text.empty()) texts.push_back(text);
  }
  return texts;
}

std::vector<std::string> WrapText(const Canvas& canvas, std::string_view text, const Font& font,
                                  int32_t width) {
  std::vector<std::string> lines;
  const auto fits = [&](std::string_view s) { return canvas.TextWidth(s, font) <= width; };
  while (true) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    if (text.empty()) break;
    if (fits(text)) {
      lines.emplace_back(text);
      break;
    }
    // The longest run of whole words that fits; else as many characters as fit, at least one.
    size_t cut = 0;
    // If "ab cd" fits but "ab cd ef" does not, the blanks at 2 and 5 give cut 5; the line is "ab
    // cd", and the blank before "ef" is stripped on the next pass.
    for (size_t blank = text.find(' '); blank != std::string_view::npos; blank = text.find(' ', blank + 1)) {
      if (!fits(text.substr(0, blank))) break;
      cut = blank;
    }
    // No blank gave a fitting prefix: the first word alone is too wide, or there is no blank. The
    // cut then falls inside the word and always moves on by at least one character.
    if (cut == 0) {
      cut = 1;
      while (cut < text.size() && fits(text.substr(0, cut + 1))) ++cut;
    }
    std::string_view line = text.substr(0, cut);
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
    lines.emplace_back(line);
    text.remove_prefix(cut);
  }
  return lines;
}

namespace {

int32_t TextWidthInBand(const WinRect& area) {
  return area.width() - 2 * kNoticeMargin;
}

}  // namespace

WinRect NoticeBand(const Canvas& canvas, const std::vector<std::string>& texts, const WinRect& area) {
  size_t lines = 0;
  for (const std::string& text : texts)
    lines += WrapText(canvas, text, kNoticeFont, TextWidthInBand(area)).size();
  if (lines == 0) return {};
  // Three wrapped lines of height h give 3h + 6: the lines plus the margin above and below.
  const int32_t height = static_cast<int32_t>(lines) * canvas.LineHeight(kNoticeFont) + 2 * kNoticeMargin;
  return {area.left, area.bottom - height, area.right, area.bottom};
}

void PaintNotices(Canvas& canvas, const std::vector<std::string>& texts, const WinRect& area) {
  const WinRect band = NoticeBand(canvas, texts, area);
  if (band.height() <= 0) return;
  canvas.Fill(band, kNoticeBandColor);
  canvas.Fill({band.left, band.top, band.right, band.top + 1}, kNoticeEdgeColor);
  const int32_t line_height = canvas.LineHeight(kNoticeFont);
  int32_t y = band.top + kNoticeMargin;
  for (const std::string& text : texts) {
    for (const std::string& line : WrapText(canvas, text, kNoticeFont, TextWidthInBand(area))) {
      canvas.DrawText(line, {band.left + kNoticeMargin, y, band.right - kNoticeMargin, y + line_height},
                      kNoticeFont, kNoticeTextColor, TextPlacement::kTopLeft);
      y += line_height;
    }
  }
}

}  // namespace nimbo::ui
