#pragma once

namespace engine {

// The product's display name, shown wherever texts ask for the app's name.
inline constexpr const char* kProductName = "Squad Surge";
// The executable's and data folder's name.
inline constexpr const char* kProductId = "squadsurge";

}  // namespace engine
