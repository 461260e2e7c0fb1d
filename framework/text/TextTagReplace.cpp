/*
 * Replaces registered tags in plain strings and in three kinds of engine label. The label
 * overloads all end up in the string version, which makes one full pass over the text for each
 * tag.
 */
#include "framework/text/TextTagReplace.h"

#include <algorithm>

#include "engine/platform/Log.h"
#include "engine/render/WorldText.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace Orvane {

namespace {

// Every occurrence of `tag` replaced, scanning past each replacement so it is never searched again.
std::string ReplaceAll(std::string_view text, std::string_view tag, std::string_view replacement) {
  // For "aXbX" with X replaced by "XY", the first pass appends "a" and "XY" and moves from to 2,
  // the second appends "b" and "XY" and moves it to 4, giving "aXYbXY". An empty tag would never
  // move from forward, so the loop relies on AddReplaceTag refusing it.
  std::string result;
  result.reserve(text.size());
  std::size_t from = 0;
  for (std::size_t at = text.find(tag); at != std::string_view::npos; at = text.find(tag, from)) {
    result.append(text.substr(from, at - from));
    result.append(replacement);
    from = at + tag.size();
  }
  result.append(text.substr(from));
  return result;
}

}  // namespace

bool TextTagReplace::AddReplaceTag(std::string tag, std::string replaceText) {
  if (tag.empty()) {
    // An empty tag would match between every character.
    engine::Log::Error("[TextTagReplace] 空のタグは登録できません");
    return false;
  }
  const bool taken = std::any_of(replaceTagMap.begin(), replaceTagMap.end(),
                                 [&tag](const auto& pair) { return pair.first == tag; });
  if (taken) {
    engine::Log::Error("[TextTagReplace] 同じタグが既に登録されています tag:{0}", tag);
    return false;
  }
  replaceTagMap.emplace_back(std::move(tag), std::move(replaceText));
  return true;
}

std::string TextTagReplace::Replace(std::string_view text) const {
  std::string result(text);
  // With "<A>" to "<B>" added before "<B>" to "x", the text "<A>" ends as "x"; added the other way
  // round it ends as "<B>".
  for (const auto& [tag, replacement] : replaceTagMap) result = ReplaceAll(result, tag, replacement);
  return result;
}

void TextTagReplace::Replace(engine::Text& text) const { text.text = Replace(std::string_view(text.text)); }

void TextTagReplace::Replace(engine::RichText& text) const {
  // The cast selects the Text overload; without it this function would call itself forever.
  Replace(static_cast<engine::Text&>(text));
}

void TextTagReplace::Replace(engine::WorldText& text) const { text.SetText(Replace(std::string_view(text.Text()))); }

}  // namespace Orvane
