#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Color.h"

namespace engine {

// Rich text with its tags taken out. Understood tags: <link="id">...</link> (also <link=id>),
// <color=#RRGGBB>...</color> (or #RRGGBBAA, quotes optional) and <b>...</b>; they nest, and an
// unclosed one runs to the end. Anything else between angle brackets stays as literal text, and a
// closing tag with nothing open is dropped.
struct RichTextMarkup {
  // A stretch of shown text with one set of attributes; runs cover the text in order.
  struct Run {
    std::size_t begin = 0;  // code point indices in `shown`
    std::size_t end = 0;
    std::optional<Color> color;
    bool bold = false;
    int link = -1;  // index into `links`, the innermost link around the run
  };
  struct Link {
    std::string id;
    std::size_t begin = 0;  // code point indices in `shown`
    std::size_t end = 0;
  };

  std::string shown;
  std::vector<std::size_t> codePointStarts;  // byte offset of each code point of `shown`, plus the end
  std::vector<Run> runs;
  std::vector<Link> links;

  // Parses marked-up text; never fails (bad tags are text).
  static RichTextMarkup Parse(std::string_view source);
  // The run holding a code point, or nullptr.
  const Run* RunAt(std::size_t codePoint) const;
  // The id of the link around a code point, or nullopt.
  std::optional<std::string> LinkAt(std::size_t codePoint) const;
};

}  // namespace engine
