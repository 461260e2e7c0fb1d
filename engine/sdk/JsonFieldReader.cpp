/*
 * Copies typed settings out of a JSON object over defaults the caller has already set. Each Read
 * looks its key up, checks the type and any range, and assigns only when the value fits; an absent
 * key is silent, an unfit one is logged. Child readers carry the dotted path down, so a warning
 * names the full place of the field. Readers hold a plain pointer into the JSON value, which must
 * outlive them and stay unchanged meanwhile.
 */
#include "engine/sdk/JsonFieldReader.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/platform/Log.h"

namespace engine {

// Anything but an object is stored as null, so every lookup then finds nothing and all defaults
// stay.
JsonFieldReader::JsonFieldReader(std::string source, std::string prefix, const nlohmann::json* object)
    : m_source(std::move(source)),
      m_prefix(std::move(prefix)),
      m_object(object && object->is_object() ? object : nullptr) {}

// Always gives a usable reader: for an absent or wrongly typed field it is an empty one, so
// callers need no check before reading from it.
JsonFieldReader JsonFieldReader::Child(std::string_view key) const {
  const nlohmann::json* field = Field(key);
  if (field && !field->is_object()) {
    Refuse(key, "an object");
    field = nullptr;
  }
  return JsonFieldReader(m_source, PathOf(key), field);
}

// A key whose value is JSON null counts as present; reading it is then refused as the wrong type.
bool JsonFieldReader::Has(std::string_view key) const { return Field(key) != nullptr; }

const nlohmann::json* JsonFieldReader::Field(std::string_view key) const {
  if (!m_object) return nullptr;
  auto found = m_object->find(key);
  return found == m_object->end() ? nullptr : &*found;
}

// With prefix "ads" and key "seed" this gives "ads.seed"; at the top level there is no leading
// dot.
std::string JsonFieldReader::PathOf(std::string_view key) const {
  return m_prefix.empty() ? std::string(key) : m_prefix + "." + std::string(key);
}

void JsonFieldReader::Warn(std::string_view key, std::string_view problem) const {
  Log::Warning("[ServiceSettings] {0}: {1}: {2}", m_source, PathOf(key), problem);
}

void JsonFieldReader::Refuse(std::string_view key, std::string_view expected) const {
  Warn(key, fmt::format("expected {0}; the default is kept", expected));
}

void JsonFieldReader::Read(std::string_view key, std::string& out) const {
  const nlohmann::json* field = Field(key);
  if (!field) return;
  if (!field->is_string()) return Refuse(key, "a string");
  out = field->get<std::string>();
}

void JsonFieldReader::Read(std::string_view key, bool& out) const {
  const nlohmann::json* field = Field(key);
  if (!field) return;
  if (!field->is_boolean()) return Refuse(key, "true or false");
  out = field->get<bool>();
}

void JsonFieldReader::Read(std::string_view key, double& out, double min, double max) const {
  const nlohmann::json* field = Field(key);
  if (!field) return;
  // Whole numbers pass too, so 3 is read as 3.0.
  if (!field->is_number()) return Refuse(key, "a number");
  const double value = field->get<double>();
  // The finite check is needed because NaN compares false with both limits and would pass them.
  if (!std::isfinite(value) || value < min || value > max) {
    return Refuse(key, fmt::format("a number from {0} to {1}", min, max));
  }
  out = value;
}

void JsonFieldReader::Read(std::string_view key, int& out, int min, int max) const {
  const nlohmann::json* field = Field(key);
  if (!field) return;
  // A number written as 3.0 is stored as floating point and is refused here.
  if (!field->is_number_integer()) return Refuse(key, "a whole number");
  // Large unsigned values are capped before the cast. Otherwise 18446744073709551615 would turn
  // into -1 and could pass a range that allows negatives; capped, it is above any int and is
  // refused.
  const std::int64_t value = field->is_number_unsigned()
                                 ? static_cast<std::int64_t>(std::min<std::uint64_t>(
                                       field->get<std::uint64_t>(), std::numeric_limits<std::int64_t>::max()))
                                 : field->get<std::int64_t>();
  if (value < min || value > max) return Refuse(key, fmt::format("a whole number from {0} to {1}", min, max));
  out = static_cast<int>(value);
}

void JsonFieldReader::Read(std::string_view key, std::uint32_t& out) const {
  const nlohmann::json* field = Field(key);
  if (!field) return;
  // The parser stores non-negative whole numbers as unsigned, so -1 fails the first test. The
  // second stops 4294967296 from wrapping to 0 in the cast.
  if (!field->is_number_unsigned() ||
      field->get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max()) {
    return Refuse(key, "a whole number from 0 to 4294967295");
  }
  out = static_cast<std::uint32_t>(field->get<std::uint64_t>());
}

void JsonFieldReader::Read(std::string_view key, std::vector<std::string>& out) const {
  const nlohmann::json* field = Field(key);
  if (!field) return;
  if (!field->is_array()) return Refuse(key, "a list of strings");
  // Collected aside and moved over the default as a whole, not appended. ["a", 5, "b"] gives a and
  // b with a warning for entry 1, and an empty list clears the default.
  std::vector<std::string> values;
  for (std::size_t i = 0; i < field->size(); ++i) {
    const nlohmann::json& entry = (*field)[i];
    if (!entry.is_string()) {
      Warn(fmt::format("{0}[{1}]", key, i), "expected a string; the entry is skipped");
      continue;
    }
    values.push_back(entry.get<std::string>());
  }
  out = std::move(values);
}

}  // namespace engine
