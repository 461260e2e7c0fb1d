/*
 * Parses tagged text in one pass into plain shown text plus runs and links. Parse feeds each tag
 * to MarkupBuilder::ApplyTag and each other byte to AppendByte; an accepted tag changes the
 * open-tag state and starts a new run. Positions stay byte offsets until Finish closes the runs
 * and converts everything to code point indices, which RunAt and LinkAt then search.
 */
#include "engine/ui/RichTextMarkup.h"

#include <algorithm>

#include "engine/ui/Utf8.h"

namespace engine {
namespace {

std::string_view Unquote(std::string_view value) {
  // Strips one pair of matching quotes; a lone or mismatched quote stays part of the value.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

std::optional<Color> ParseHexColor(std::string_view text) {
  text = Unquote(text);
  if (text.empty() || text.front() != '#' || (text.size() != 7 && text.size() != 9)) return std::nullopt;
  float channels[4] = {1, 1, 1, 1};
  // Seven characters fill three channels and leave alpha at 1; nine fill all four. In #FF8000 the
  // pair 80 becomes 8 * 16 + 0 = 128, so green is 128 / 255.
  for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
    int value = 0;
    for (char digit : text.substr(1 + i * 2, 2)) {
      const int nibble = digit >= '0' && digit <= '9'   ? digit - '0'
                         : digit >= 'a' && digit <= 'f' ? digit - 'a' + 10
                         : digit >= 'A' && digit <= 'F' ? digit - 'A' + 10
                                                        : -1;
      if (nibble < 0) return std::nullopt;
      value = value * 16 + nibble;
    }
    channels[i] = static_cast<float>(value) / 255.0f;
  }
  return Color(channels[0], channels[1], channels[2], channels[3]);
}

// Builds the shown text while tracking the open tags. Positions are bytes of the shown text until
// Finish turns them into code point indices.
class MarkupBuilder {
 public:
  // Returns false, with no state changed, for a tag it does not understand, so the caller can keep
  // it as text.
  bool ApplyTag(std::string_view tag);
  void AppendByte(char c) { m_markup.shown.push_back(c); }
  RichTextMarkup Finish();

 private:
  void StartRun();

  RichTextMarkup m_markup;
  std::vector<Color> m_colors;
  int m_bold = 0;
  // Holds indices into links, which stay valid when that vector grows.
  std::vector<int> m_openLinks;
};

bool MarkupBuilder::ApplyTag(std::string_view tag) {
  if (tag == "b") {
    ++m_bold;
  } else if (tag == "/b") {
    // Stopping at zero keeps a stray closing tag from cancelling a later opening one.
    m_bold = std::max(0, m_bold - 1);
  } else if (tag.starts_with("color=")) {
    const std::optional<Color> color = ParseHexColor(tag.substr(6));
    if (!color) return false;
    m_colors.push_back(*color);
  } else if (tag == "/color") {
    if (!m_colors.empty()) m_colors.pop_back();
  } else if (tag.starts_with("link=")) {
    const std::string_view id = Unquote(tag.substr(5));
    // The npos end marks an open link; if it is never closed, Finish clamps it to the end of the
    // text.
    m_markup.links.push_back({std::string(id), m_markup.shown.size(), std::string::npos});
    m_openLinks.push_back(static_cast<int>(m_markup.links.size() - 1));
  } else if (tag == "/link") {
    if (!m_openLinks.empty()) {
      m_markup.links[static_cast<std::size_t>(m_openLinks.back())].end = m_markup.shown.size();
      m_openLinks.pop_back();
    }
  } else {
    return false;
  }
  StartRun();
  return true;
}

void MarkupBuilder::StartRun() {
  RichTextMarkup::Run run;
  run.begin = m_markup.shown.size();
  if (!m_colors.empty()) run.color = m_colors.back();
  run.bold = m_bold > 0;
  run.link = m_openLinks.empty() ? -1 : m_openLinks.back();
  // A run that got no text yet is replaced rather than left empty.
  if (!m_markup.runs.empty() && m_markup.runs.back().begin == run.begin) m_markup.runs.pop_back();
  m_markup.runs.push_back(run);
}

RichTextMarkup MarkupBuilder::Finish() {
  RichTextMarkup& markup = m_markup;
  markup.codePointStarts = CodePointStarts(markup.shown);
  // For an "é" of two bytes followed by "a" the starts are 0, 2, 3, so byte 2 becomes index 1.
  const auto toIndex = [&](std::size_t byte) {
    byte = std::min(byte, markup.shown.size());
    return static_cast<std::size_t>(
        std::lower_bound(markup.codePointStarts.begin(), markup.codePointStarts.end(), byte) -
        markup.codePointStarts.begin());
  };
  // Text before the first tag, or text with no tags, needs a plain run of its own.
  if (markup.runs.empty() || markup.runs.front().begin != 0)
    markup.runs.insert(markup.runs.begin(), RichTextMarkup::Run{});
  for (std::size_t i = 0; i < markup.runs.size(); ++i) {
    // Each end comes from the next run's begin, so this pass finishes before begins turn into
    // indices.
    markup.runs[i].end = i + 1 < markup.runs.size() ? markup.runs[i + 1].begin : markup.shown.size();
  }
  for (RichTextMarkup::Run& run : markup.runs) {
    run.begin = toIndex(run.begin);
    run.end = toIndex(run.end);
  }
  // A tag at the very end of the text leaves an empty run behind.
  std::erase_if(markup.runs, [](const RichTextMarkup::Run& run) { return run.begin == run.end; });
  for (RichTextMarkup::Link& link : markup.links) {
    link.begin = toIndex(link.begin);
    link.end = toIndex(link.end);
  }
  // Moves the result out, so a builder can be finished only once.
  return std::move(m_markup);
}

}  // namespace

RichTextMarkup RichTextMarkup::Parse(std::string_view source) {
  MarkupBuilder builder;
  for (std::size_t i = 0; i < source.size();) {
    if (source[i] == '<') {
      const std::size_t close = source.find('>', i + 1);
      // On rejection only the '<' becomes text and scanning resumes right after it, so in "1 < 2
      // <b>x" the later <b> still counts.
      if (close != std::string_view::npos && builder.ApplyTag(source.substr(i + 1, close - i - 1))) {
        i = close + 1;
        continue;
      }
    }
    builder.AppendByte(source[i]);
    ++i;
  }
  return builder.Finish();
}

const RichTextMarkup::Run* RichTextMarkup::RunAt(std::size_t codePoint) const {
  // Finds the first run beginning after the code point and steps back one; with runs 0..3 and
  // 3..5, point 3 lands in the second.
  const auto after = std::upper_bound(runs.begin(), runs.end(), codePoint,
                                      [](std::size_t point, const Run& run) { return point < run.begin; });
  if (after == runs.begin()) return nullptr;
  const Run& run = *std::prev(after);
  return codePoint < run.end ? &run : nullptr;
}

std::optional<std::string> RichTextMarkup::LinkAt(std::size_t codePoint) const {
  const Run* run = RunAt(codePoint);
  if (!run || run->link < 0) return std::nullopt;
  return links[static_cast<std::size_t>(run->link)].id;
}

}  // namespace engine
