#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/scene/Color.h"
#include "engine/scene/FieldInfo.h"

namespace engine::fieldreading {

// Readers of the value kinds scene data can hold. Each returns false with `error` saying what was
// expected and what was found; none throws.

// What a JSON value is, in words: "a string", "a number", "an array of 2 values", "null"...
std::string Describe(const nlohmann::json& value);

bool ReadBool(const nlohmann::json& value, bool& out, std::string& error);
bool ReadInt(const nlohmann::json& value, int& out, std::string& error);
bool ReadFloat(const nlohmann::json& value, float& out, std::string& error);
bool ReadDouble(const nlohmann::json& value, double& out, std::string& error);
bool ReadString(const nlohmann::json& value, std::string& out, std::string& error);
// An array of exactly `count` finite numbers that fit a float.
bool ReadFloats(const nlohmann::json& value, std::size_t count, float* out, std::string& error);
// [r, g, b, a] in 0..1, "#RRGGBB" or "#RRGGBBAA".
bool ReadColor(const nlohmann::json& value, Color& out, std::string& error);
// An enum value by name.
bool ReadEnum(const nlohmann::json& value, const EnumInfo* info, std::int64_t& out, std::string& error);
// {"ref": path} / {"ref": ".."} / {"ref": null}, with an optional "component" when allowed.
bool ReadRef(const nlohmann::json& value, const FieldParseContext& context, bool allowComponent,
             ReferenceData& out, std::string& error);
// {"prefab": key} or {"prefab": null} (stored as an empty key).
bool ReadPrefabKey(const nlohmann::json& value, std::string& out, std::string& error);
// A list of {"target", "component", "call", "arg"?} for an event passing `passed`.
bool ReadCalls(const nlohmann::json& value, const FieldParseContext& context, EventArgKind passed,
               std::vector<CallData>& out, std::string& error);
// Whether a string is an object path as references write it: "." or names joined by "/".
bool IsValidPath(const std::string& path);

}  // namespace engine::fieldreading
