/*
 * Translates a page's query string into command-line arguments through a fixed table of known
 * names. Both public functions split the query with Pairs, whose views point into the caller's
 * text, so that text has to outlive them; the arguments returned are copies.
 */
#include "app/web/PageOptions.h"

#include <utility>

namespace app {
namespace {

struct Parameter {
  std::string_view name;
  std::string_view option;
  bool flag;  // "1" turns it on; any other value leaves it off
};

constexpr Parameter kParameters[] = {
    {"seed", "--seed", false},     {"stages", "--stages", false}, {"fixeddt", "--fixed-dt", false},
    {"frames", "--frames", false}, {"scene", "--scene", false},   {"autoplay", "--autoplay", true},
    {"demo", "--demo", true},
};

// Splits "a=1&b=2" (a leading '?' allowed) into name and value pairs; values are not decoded: the
// options are numbers and scene names.
std::vector<std::pair<std::string_view, std::string_view>> Pairs(std::string_view query) {
  if (!query.empty() && query.front() == '?') query.remove_prefix(1);
  std::vector<std::pair<std::string_view, std::string_view>> pairs;
  while (!query.empty()) {
    const std::size_t end = query.find('&');
    const std::string_view item = query.substr(0, end);
    const std::size_t equals = item.find('=');
    // An item without an equals sign is dropped. Only the first one splits, so a=b=c gives a and
    // b=c.
    if (equals != std::string_view::npos) pairs.emplace_back(item.substr(0, equals), item.substr(equals + 1));
    // After the last item the query becomes empty, which ends the loop.
    query = end == std::string_view::npos ? std::string_view() : query.substr(end + 1);
  }
  return pairs;
}

}  // namespace

// Arguments keep the query's order, and a repeated parameter is passed on again. For example,
// seed=7&autoplay=1&demo=0 gives --seed 7 --autoplay.
std::vector<std::string> QueryToArguments(std::string_view query) {
  std::vector<std::string> arguments;
  for (const auto& [name, value] : Pairs(query)) {
    for (const Parameter& parameter : kParameters) {
      if (name != parameter.name || value.empty()) continue;
      if (parameter.flag) {
        if (value == "1") arguments.emplace_back(parameter.option);
      } else {
        arguments.emplace_back(parameter.option);
        arguments.emplace_back(value);
      }
    }
  }
  return arguments;
}

bool QueryAsksFast(std::string_view query) {
  for (const auto& [name, value] : Pairs(query)) {
    // The first fast parameter decides, so fast=0&fast=1 is false.
    if (name == "fast") return value == "1";
  }
  return false;
}

}  // namespace app
