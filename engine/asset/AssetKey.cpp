/*
 * Checks a key purely as text, without touching the disk: tests on the whole key come first, then
 * each segment between slashes, and the first problem found is returned.
 */
#include "engine/asset/AssetKey.h"

namespace engine {
namespace {

// The problem with one "/"-separated segment, or empty.
std::string SegmentProblem(std::string_view segment) {
  if (segment.empty()) {
    return "it has an empty path segment (a leading, doubled or trailing '/')";
  }
  if (segment == "..") {
    return "it climbs out of the content folder with '..'";
  }
  if (segment == ".") {
    return "it has a '.' path segment";
  }
  return {};
}

}  // namespace

std::string AssetKeyProblem(std::string_view key) {
  if (key.empty()) {
    return "it is empty";
  }
  if (key.find('\0') != std::string_view::npos) {
    return "it contains a NUL character";
  }
  if (key.find('\\') != std::string_view::npos) {
    return "it contains a backslash (keys use '/')";
  }
  // Tested before the split, which would report "/a" as an empty segment instead.
  if (key.front() == '/') {
    return "it is an absolute path";
  }
  std::size_t begin = 0;
  for (;;) {
    const std::size_t end = key.find('/', begin);
    // "a/" gives "a" and then an empty segment: begin is then 2, the key's size, which substr
    // still accepts.
    std::string problem =
        SegmentProblem(key.substr(begin, end == std::string_view::npos ? end : end - begin));
    if (!problem.empty()) {
      return problem;
    }
    if (end == std::string_view::npos) {
      return {};
    }
    begin = end + 1;
  }
}

}  // namespace engine
