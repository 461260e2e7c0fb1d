/*
 * Checks JSON values from scene data and converts them to the types that fields store. The readers
 * share one contract: true with the result in out, or false with a message in error, after which
 * out may be partly written and should not be used. Compound readers call the simple ones and put
 * their position in front of the message, so a nested failure reads like a path to the bad value.
 * Types, operations and enums are checked against registered information here, but object paths
 * are checked just for their form.
 */
#include "engine/scene/FieldReading.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/asset/AssetKey.h"
#include "engine/scene/ComponentTypeInfo.h"

namespace engine::fieldreading {
namespace {

using nlohmann::json;

// Returns false so that a reader can report and leave in one statement. The message is a separate
// string, so callers may build it from the old content of error before it is replaced.
bool Fail(std::string& error, std::string message) {
  error = std::move(message);
  return false;
}

bool Expect(std::string& error, const char* expected, const json& found) {
  return Fail(error, std::string("expected ") + expected + ", got " + Describe(found));
}

// Returns 0 to 15, or -1 for any other character, which ReadHexColor tests before combining two
// digits.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool ReadHexColor(const std::string& text, Color& out, std::string& error) {
  // The length test also keeps text[i + 1] in range below: from index 1, both 7 and 9 characters
  // leave whole pairs.
  if (text.size() != 7 && text.size() != 9) {
    return Fail(error, "a colour string must be \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + text + "\"");
  }
  // Alpha starts at 1, so the six-digit form is opaque; the eight-digit form overwrites it in the
  // fourth round.
  float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  for (std::size_t i = 1, channel = 0; i < text.size(); i += 2, ++channel) {
    const int high = HexDigit(text[i]);
    const int low = HexDigit(text[i + 1]);
    if (high < 0 || low < 0) return Fail(error, "\"" + text + "\" is not a hexadecimal colour");
    // Two digits give 0 to 255, scaled to 0..1. "#FF8000" becomes 1, 128 / 255 (about 0.502) and
    // 0, with alpha left at 1.
    channels[channel] = static_cast<float>(high * 16 + low) / 255.0f;
  }
  out = Color(channels[0], channels[1], channels[2], channels[3]);
  return true;
}

// Keys of an object that the reader does not know, as an error; empty when all are known.
std::string UnknownKeys(const json& object, std::initializer_list<const char*> known) {
  std::string unknown;
  for (const auto& item : object.items()) {
    bool isKnown = false;
    for (const char* name : known) isKnown = isKnown || item.key() == name;
    // Names are quoted and separated as they are added, so two unknown keys x and y give "x", "y"
    // ready to put in a message.
    if (!isKnown) unknown += (unknown.empty() ? "\"" : ", \"") + item.key() + "\"";
  }
  return unknown;
}

bool ReadCallArg(const json& value, EventArgKind kind, EventArg& out, std::string& error) {
  // The operation's kind picks the reader, not the JSON type. A 3 written for a Float operation is
  // therefore stored as a float, and a 3 for a String operation is an error.
  switch (kind) {
    case EventArgKind::Bool: {
      bool flag = false;
      if (!ReadBool(value, flag, error)) return false;
      out = flag;
      return true;
    }
    case EventArgKind::Int: {
      int number = 0;
      if (!ReadInt(value, number, error)) return false;
      out = number;
      return true;
    }
    case EventArgKind::Float: {
      float number = 0.0f;
      if (!ReadFloat(value, number, error)) return false;
      out = number;
      return true;
    }
    case EventArgKind::String: {
      std::string text;
      if (!ReadString(value, text, error)) return false;
      out = std::move(text);
      return true;
    }
    case EventArgKind::None:
      break;
  }
  // Reached for None. ReadCall refuses that case earlier with a message that names the operation.
  return Fail(error, "the operation takes no argument");
}

bool ReadCall(const json& value, const FieldParseContext& context, EventArgKind passed, CallData& out,
              std::string& error) {
  if (!value.is_object()) return Expect(error, "a call {\"target\", \"component\", \"call\"}", value);
  // Tested before the required keys, so a misspelt "componet" is reported by its own name rather
  // than as a missing "component".
  if (std::string unknown = UnknownKeys(value, {"target", "component", "call", "arg"}); !unknown.empty()) {
    return Fail(error,
                "unknown key " + unknown + " (a call has \"target\", \"component\", \"call\", \"arg\")");
  }
  const auto target = value.find("target");
  const auto component = value.find("component");
  const auto call = value.find("call");
  // The type is tested before get, which throws on a JSON value that is not a string.
  if (target == value.end() || !target->is_string() || !IsValidPath(target->get<std::string>())) {
    return Fail(error, "\"target\" must be an object path such as \"Canvas/Restart\" (or \".\")");
  }
  if (component == value.end() || !component->is_string())
    return Fail(error, "\"component\" must be a type name");
  if (call == value.end() || !call->is_string()) return Fail(error, "\"call\" must be an operation name");
  out.target = target->get<std::string>();
  const std::string typeName = component->get<std::string>();
  const std::string methodName = call->get<std::string>();
  // The type must be found first, because operation names are looked up within it.
  out.component = context.FindType(typeName);
  if (!out.component) return Fail(error, "unknown component type \"" + typeName + "\"");
  out.method = out.component->FindMethod(methodName);
  if (!out.method) {
    return Fail(error, "\"" + typeName + "\" has no operation \"" + methodName + "\" that events may call");
  }
  const EventArgKind takes = out.method->argKind;
  // A fixed argument takes priority over what the event passes, so the event's kind is not
  // compared here. An "arg" of null counts as present and fails in the reader for the kind.
  if (const auto arg = value.find("arg"); arg != value.end()) {
    if (takes == EventArgKind::None) return Fail(error, "\"" + methodName + "\" takes no argument");
    EventArg fixed;
    if (!ReadCallArg(*arg, takes, fixed, error))
      return Fail(error, "\"arg\" of \"" + methodName + "\": " + error);
    out.arg = std::move(fixed);
  } else if (takes != EventArgKind::None && takes != passed) {
    return Fail(error, "\"" + methodName + "\" takes an argument (" + EventArgKindName(takes) +
                           "); give it an \"arg\" (this event passes " + EventArgKindName(passed) + ")");
  }
  return true;
}

}  // namespace

std::string Describe(const json& value) {
  // Names the kind found, not the value, so messages stay short. Arrays include their length,
  // because a wrong count is an error of its own in ReadFloats.
  switch (value.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return "a bool";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
      return "a whole number";
    case json::value_t::number_float:
      return "a number";
    case json::value_t::string:
      return "a string";
    case json::value_t::array:
      return "an array of " + std::to_string(value.size()) + " values";
    case json::value_t::object:
      return "an object";
    default:
      return "an unsupported value";
  }
}

bool ReadBool(const json& value, bool& out, std::string& error) {
  if (!value.is_boolean()) return Expect(error, "true or false", value);
  out = value.get<bool>();
  return true;
}

bool ReadInt(const json& value, int& out, std::string& error) {
  // Unsigned comes first because is_number_integer is also true for unsigned values. Read as a
  // signed 64-bit number, 18446744073709551615 would turn into -1 and pass the range test.
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    if (number > static_cast<std::uint64_t>(INT_MAX))
      return Fail(error, "the number is too large for an int");
    out = static_cast<int>(number);
    return true;
  }
  if (value.is_number_integer()) {
    const auto number = value.get<std::int64_t>();
    if (number < INT_MIN || number > INT_MAX) return Fail(error, "the number is too large for an int");
    out = static_cast<int>(number);
    return true;
  }
  if (value.is_number_float()) {
    const double number = value.get<double>();
    // A float with no fraction is accepted, so 3.0 reads as 3 while 3.5 is refused. The finite
    // test is needed as well, since truncating infinity gives infinity again and would look whole.
    if (!std::isfinite(number) || std::trunc(number) != number) return Expect(error, "a whole number", value);
    // The range is tested in double before the cast, because converting an out-of-range value to
    // int is undefined behaviour.
    if (number < static_cast<double>(INT_MIN) || number > static_cast<double>(INT_MAX)) {
      return Fail(error, "the number is too large for an int");
    }
    out = static_cast<int>(number);
    return true;
  }
  return Expect(error, "a whole number", value);
}

bool ReadDouble(const json& value, double& out, std::string& error) {
  // is_number covers whole numbers too, so 5 is as good as 5.0 for a double or float field.
  if (!value.is_number()) return Expect(error, "a number", value);
  const double number = value.get<double>();
  if (!std::isfinite(number)) return Fail(error, "the number is not finite");
  out = number;
  return true;
}

bool ReadFloat(const json& value, float& out, std::string& error) {
  double number = 0.0;
  if (!ReadDouble(value, number, error)) return false;
  // Compared as double, before narrowing: 1e39 is finite here but exceeds the largest float, about
  // 3.4e38. Tiny values are let through and may round to 0.
  if (std::fabs(number) > static_cast<double>(FLT_MAX))
    return Fail(error, "the number is too large for a float");
  out = static_cast<float>(number);
  return true;
}

bool ReadString(const json& value, std::string& out, std::string& error) {
  if (!value.is_string()) return Expect(error, "a string", value);
  out = value.get<std::string>();
  return true;
}

bool ReadFloats(const json& value, std::size_t count, float* out, std::string& error) {
  // The length must match exactly, and out must have room for count floats. An element that fails
  // leaves the ones before it already written.
  if (!value.is_array() || value.size() != count) {
    return Fail(error, "expected an array of " + std::to_string(count) + " numbers, got " + Describe(value));
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (!ReadFloat(value[i], out[i], error))
      return Fail(error, "element " + std::to_string(i) + ": " + error);
  }
  return true;
}

bool ReadColor(const json& value, Color& out, std::string& error) {
  if (value.is_string()) return ReadHexColor(value.get<std::string>(), out, error);
  float channels[4];
  // ReadFloats tests the shape again; doing it here first gives an error that mentions both ways
  // to write a colour.
  if (!value.is_array() || value.size() != 4) {
    return Expect(error, "a colour [r, g, b, a] or \"#RRGGBB\"", value);
  }
  if (!ReadFloats(value, 4, channels, error)) return false;
  for (float channel : channels) {
    // A channel such as 128 is refused rather than scaled, because dividing it by 255 would be a
    // guess about what the data meant.
    if (channel < 0.0f || channel > 1.0f) return Fail(error, "colour channels are in 0..1 (not 0..255)");
  }
  out = Color(channels[0], channels[1], channels[2], channels[3]);
  return true;
}

bool ReadEnum(const json& value, const EnumInfo* info, std::int64_t& out, std::string& error) {
  // A null info means the lookup of the enum type failed, which is a registration problem and not
  // a fault in the data, so it has its own message.
  if (!info) return Fail(error, "the enum type of this field is not registered");
  // The temporary string behind c_str lives until the end of the full statement, long enough for
  // Expect to copy it into the message.
  if (!value.is_string()) return Expect(error, ("one of the names " + info->NameList()).c_str(), value);
  const std::string name = value.get<std::string>();
  const std::optional<std::int64_t> found = info->ValueOf(name);
  if (!found) {
    return Fail(
        error, "unknown enum name \"" + name + "\" for " + info->name + " (one of " + info->NameList() + ")");
  }
  out = *found;
  return true;
}

bool ReadRef(const json& value, const FieldParseContext& context, bool allowComponent, ReferenceData& out,
             std::string& error) {
  // The key must be present even for a null reference, written {"ref": null}. It also makes the
  // lookup below valid, since operator[] on a const json object requires an existing key.
  if (!value.is_object() || !value.contains("ref"))
    return Expect(error, "a reference {\"ref\": \"path\"}", value);
  if (std::string unknown = UnknownKeys(value, {"ref", "component"}); !unknown.empty()) {
    return Fail(error, "unknown key " + unknown + " in a reference");
  }
  const json& path = value["ref"];
  // Null clears the path, which ReferenceData uses to mean no object. This differs from ".", which
  // is kept as a path to the object itself.
  if (path.is_null()) {
    out.path.reset();
  } else if (path.is_string() && IsValidPath(path.get<std::string>())) {
    out.path = path.get<std::string>();
  } else {
    return Fail(error, "\"ref\" must be an object path such as \"Canvas/Panel\", \".\" or null");
  }
  if (const auto component = value.find("component"); component != value.end()) {
    // Fields that hold an object refuse "component" outright, so a useless entry does not go
    // unnoticed.
    if (!allowComponent) return Fail(error, "this field refers to an object; \"component\" does not apply");
    if (!component->is_string()) return Fail(error, "\"component\" must be a type name");
    out.component = context.FindType(component->get<std::string>());
    if (!out.component)
      return Fail(error, "unknown component type \"" + component->get<std::string>() + "\"");
  }
  return true;
}

bool ReadPrefabKey(const json& value, std::string& out, std::string& error) {
  // The size test makes "prefab" the sole key, so extra or misspelt keys are refused without a
  // separate search.
  if (!value.is_object() || !value.contains("prefab") || value.size() != 1) {
    return Expect(error, "a prefab {\"prefab\": \"Folder/name.prefab\"}", value);
  }
  const json& key = value["prefab"];
  // Null gives an empty key and skips the asset key check, so an empty result stands for no
  // prefab.
  if (key.is_null()) {
    out.clear();
    return true;
  }
  if (!key.is_string()) return Expect(error, "an asset key string", key);
  out = key.get<std::string>();
  if (std::string problem = AssetKeyProblem(out); !problem.empty()) {
    return Fail(error, "bad prefab key \"" + out + "\": " + problem);
  }
  return true;
}

bool ReadCalls(const json& value, const FieldParseContext& context, EventArgKind passed,
               std::vector<CallData>& out, std::string& error) {
  if (!value.is_array())
    return Expect(error, "a list of calls [{\"target\", \"component\", \"call\"}]", value);
  // The list replaces whatever out held, so an empty array is valid and binds nothing.
  out.clear();
  for (std::size_t i = 0; i < value.size(); ++i) {
    // A fresh CallData per element matters, because ReadCall leaves arg untouched when the data
    // has none; a reused one would carry over the previous argument.
    CallData call;
    if (!ReadCall(value[i], context, passed, call, error))
      return Fail(error, "call " + std::to_string(i) + ": " + error);
    out.push_back(std::move(call));
  }
  return true;
}

bool IsValidPath(const std::string& path) {
  if (path == ".") return true;
  // Rejects empty segments at either end, and the next line those in the middle. "Canvas/Restart"
  // passes, while "/Canvas", "Canvas/" and "Canvas//Restart" fail. The empty test must come first,
  // since front and back need at least one character.
  if (path.empty() || path.front() == '/' || path.back() == '/') return false;
  return path.find("//") == std::string::npos;
}

}  // namespace engine::fieldreading
