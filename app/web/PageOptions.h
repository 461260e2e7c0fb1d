#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace app {

// The run options a page takes from its query string (?seed=7&autoplay=1&stages=1&fixeddt=0.0166667),
// as command-line arguments for ParseCommandLine, so that both accept and refuse the same values.
// Unknown or empty parameters are ignored (a page link may carry others); "fast" is the page's own.
std::vector<std::string> QueryToArguments(std::string_view query);

// Whether the query asks for fast mode (fast=1): many fixed-dt frames per animation frame.
bool QueryAsksFast(std::string_view query);

}  // namespace app
