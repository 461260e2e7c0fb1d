#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Reads optional fields of a JSON settings object into typed values. A missing field leaves the
// value as it is; a field of the wrong type or out of range is logged as a warning naming the
// file and the dotted key, and also leaves the value. Never throws.
class JsonFieldReader {
 public:
  // `source` names the file in log lines; `prefix` is the dotted path of `object` ("ads.desktop").
  JsonFieldReader(std::string source, std::string prefix, const nlohmann::json* object);

  // A reader for a nested object; reads nothing when the field is absent or not an object.
  JsonFieldReader Child(std::string_view key) const;
  // Whether the field is present.
  bool Has(std::string_view key) const;

  void Read(std::string_view key, std::string& out) const;
  void Read(std::string_view key, bool& out) const;
  // Numbers outside [min, max] are refused.
  void Read(std::string_view key, double& out, double min, double max) const;
  void Read(std::string_view key, int& out, int min, int max) const;
  void Read(std::string_view key, std::uint32_t& out) const;
  // A list of strings; entries that are not strings are skipped with a warning.
  void Read(std::string_view key, std::vector<std::string>& out) const;

  // Logs a warning about a field: "[ServiceSettings] <source>: <path>: <problem>".
  void Warn(std::string_view key, std::string_view problem) const;
  // The dotted path of a field.
  std::string PathOf(std::string_view key) const;

 private:
  const nlohmann::json* Field(std::string_view key) const;
  // Warns that a field is not what was expected and keeps the default.
  void Refuse(std::string_view key, std::string_view expected) const;

  std::string m_source;
  std::string m_prefix;
  const nlohmann::json* m_object;
};

}  // namespace engine
