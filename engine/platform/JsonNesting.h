#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

// The byte offset at which bracket nesting ([ and {, outside strings) first goes deeper than
// `maxDepth`, or std::string_view::npos when it never does. JSON readers of outside data call it
// before parsing, so that a hostile file never reaches a recursive parser, copy or dump.
std::size_t FindExcessNesting(std::string_view text, std::size_t maxDepth);

}  // namespace engine
