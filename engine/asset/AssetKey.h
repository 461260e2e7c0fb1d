#pragma once

#include <string>
#include <string_view>

namespace engine {

// Why an asset key is refused, or an empty string when it is a valid key. A valid key is a
// relative path of plain names joined by "/": not empty, not absolute, no "..", "." or empty
// segment, no backslash and no NUL. Keeping keys canonical means one file has one key, so the
// cache never holds the same file twice and no key reaches outside the content folders.
std::string AssetKeyProblem(std::string_view key);

}  // namespace engine
