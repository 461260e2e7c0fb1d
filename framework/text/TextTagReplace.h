#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class Text;
class RichText;
class WorldText;
}  // namespace engine

namespace Orvane {

// Fills placeholders ("<VIEW_APP_NAME>") authored in window texts. Tags are applied one after
// another in the order they were added, so a replacement holding a later tag is filled by it.
class TextTagReplace {
 public:
  TextTagReplace() = default;

  // Registers a tag and its replacement; an empty tag or one already registered is refused
  // with an error and the map stays as it was.
  bool AddReplaceTag(std::string tag, std::string replaceText);

  // The text with every registered tag replaced (exact, case-sensitive, left to right).
  std::string Replace(std::string_view text) const;
  // Rewrites a label's text in place (always written back, even when nothing matched).
  void Replace(engine::Text& text) const;
  void Replace(engine::RichText& text) const;
  void Replace(engine::WorldText& text) const;

 private:
  // Pairs in order of addition: the order matters and there is no removal.
  std::vector<std::pair<std::string, std::string>> replaceTagMap;
};

}  // namespace Orvane
