#pragma once

#include <concepts>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/text/JsonText.h"

namespace Orvane {

// What a list element provides to be read and written through ListSerialization.
template <class T>
concept JsonListElement = requires(const T& element, const nlohmann::ordered_json& json,
                                   const std::string& path, std::string& error) {
  { T::FromJson(json, path, error) } -> std::same_as<std::optional<T>>;
  { element.ToJson() } -> std::same_as<nlohmann::ordered_json>;
};

// A typed list stored in JSON as {"_SerializeList": [ ... ]}, the layout of the game's list files.
template <class T>
class ListSerialization {
 public:
  // The JSON key holding the list.
  static constexpr const char* kListKey = "_SerializeList";

  // An empty list.
  ListSerialization() = default;
  // Takes over `_list` (moved in, not copied).
  explicit ListSerialization(std::vector<T> _list) : _SerializeList(std::move(_list)) {}

  // The stored list itself.
  std::vector<T>& ToList() { return _SerializeList; }
  const std::vector<T>& ToList() const { return _SerializeList; }

  // Reads {"_SerializeList": [...]}, every element through T::FromJson; other keys are ignored.
  // None with `error` naming the first fault ("_SerializeList[2]: ...").
  static std::optional<ListSerialization> FromJson(const nlohmann::ordered_json& value,
                                                   std::string& error) requires JsonListElement<T> {
    if (!value.is_object()) {
      error = "the top level is " + JsonText::Describe(value) + ", not an object";
      return std::nullopt;
    }
    const auto found = value.find(kListKey);
    if (found == value.end()) {
      error = std::string("\"") + kListKey + "\" is missing";
      return std::nullopt;
    }
    if (!found->is_array()) {
      error = std::string("\"") + kListKey + "\" is " + JsonText::Describe(*found) + ", not an array";
      return std::nullopt;
    }
    std::vector<T> list;
    list.reserve(found->size());
    for (std::size_t i = 0; i < found->size(); ++i) {
      std::optional<T> element =
          T::FromJson((*found)[i], std::string(kListKey) + "[" + std::to_string(i) + "]", error);
      if (!element) return std::nullopt;
      list.push_back(std::move(*element));
    }
    return ListSerialization(std::move(list));
  }

  // The list as {"_SerializeList": [...]}.
  nlohmann::ordered_json ToJson() const requires JsonListElement<T> {
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const T& element : _SerializeList) array.push_back(element.ToJson());
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    object[kListKey] = std::move(array);
    return object;
  }

 private:
  std::vector<T> _SerializeList;
};

}  // namespace Orvane
