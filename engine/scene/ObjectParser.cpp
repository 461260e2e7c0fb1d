/*
 * Turns one JSON object entry into an ObjectData tree, logging and counting what it cannot use
 * instead of stopping. Parse first settles whether the entry is a prefab instance and which path
 * its errors carry, then passes the same JSON value to the Read helpers, which fill in the
 * ObjectData. ReadChildren calls Parse again for each child, so the tree mirrors the nesting of
 * the data. Components and overrides both end in ReadFields, where the registered field converts
 * the value. All of them share one error counter, so a parser gives one total for its source.
 */
#include "engine/scene/ObjectParser.h"

#include <nlohmann/json.hpp>

#include "engine/asset/AssetKey.h"
#include "engine/platform/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldReading.h"

namespace engine {
namespace {

using nlohmann::json;
namespace fr = fieldreading;

constexpr const char* kDefaultName = "GameObject";

bool IsOneOf(const std::string& key, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    if (key == name) return true;
  }
  return false;
}

// "Friend/IdleFriend.prefab" → "IdleFriend": how an unnamed instance shows in paths of errors.
std::string DisplayNameOfKey(const std::string& key) {
  // Without a slash, find_last_of returns npos and npos + 1 wraps to 0, so the whole key is kept.
  std::string name = key.substr(key.find_last_of('/') + 1);
  const std::size_t dot = name.find_last_of('.');
  // A dot in first place does not count as the start of an extension: ".prefab" stays ".prefab"
  // instead of becoming an empty name.
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// An empty parent stands for the top of the file and adds no slash: "" with "Canvas" gives
// "Canvas", and that with "Restart" gives "Canvas/Restart".
std::string JoinPath(const std::string& parent, const std::string& name) {
  return parent.empty() ? name : parent + "/" + name;
}

}  // namespace

// The registry is held by reference, so it must outlive the parser.
ObjectParser::ObjectParser(std::string source, const ComponentRegistry& registry)
    : m_source(std::move(source)), m_registry(registry), m_context(registry) {}

void ObjectParser::Error(const std::string& path, const std::string& message) {
  ++m_errorCount;
  Log::Error("[SceneLoader] {0}: object \"{1}\": {2}", m_source, path, message);
}

void ObjectParser::FileError(const std::string& message) {
  ++m_errorCount;
  Log::Error("[SceneLoader] {0}: {1}", m_source, message);
}

std::optional<ObjectData> ObjectParser::Parse(const json& value, const std::string& parentPath,
                                              std::size_t index) {
  // No name has been read yet, so the path uses the position, counted from 0: a bad third child of
  // "Canvas" is reported as "Canvas/#2".
  if (!value.is_object()) {
    Error(JoinPath(parentPath, "#" + std::to_string(index)),
          "an object entry must be a JSON object, got " + fr::Describe(value) + "; skipped");
    return std::nullopt;
  }
  ObjectData object;
  std::string problem;
  // The prefab key comes first because IsPrefabInstance() depends on it, and the default name, the
  // accepted keys and the choice between overrides and components follow from that. A bad key
  // drops the entry with all its children; kept without a key, it would pass for a plain object.
  if (const auto prefab = value.find("prefab"); prefab != value.end()) {
    if (!prefab->is_string() || prefab->get<std::string>().empty()) {
      Error(JoinPath(parentPath, "#" + std::to_string(index)),
            "\"prefab\" must be an asset key string; skipped");
      return std::nullopt;
    }
    object.prefabKey = prefab->get<std::string>();
    if (std::string problem = AssetKeyProblem(object.prefabKey); !problem.empty()) {
      Error(JoinPath(parentPath, "#" + std::to_string(index)),
            "bad prefab key \"" + object.prefabKey + "\": " + problem + "; skipped");
      return std::nullopt;
    }
  }
  std::string displayName = object.IsPrefabInstance() ? DisplayNameOfKey(object.prefabKey) : kDefaultName;
  if (const auto name = value.find("name"); name != value.end()) {
    if (name->is_string()) {
      object.name = name->get<std::string>();
      displayName = *object.name;
    } else {
      Error(JoinPath(parentPath, displayName), "\"name\" must be a string, got " + fr::Describe(*name));
    }
  }
  // An unnamed instance keeps `name` unset, so the builder can tell that the data gave none. Its
  // path still shows the name taken from the key.
  if (!object.IsPrefabInstance() && !object.name) object.name = kDefaultName;
  // The path must be set before the steps below: they report errors with it, and children extend
  // it.
  object.path = JoinPath(parentPath, displayName);

  // Unknown keys are only reported; the rest of the entry is still read.
  for (const auto& item : value.items()) {
    const std::string& key = item.key();
    const bool common = IsOneOf(key, {"name", "tag", "active", "position", "rotation", "scale", "children"});
    const bool own = object.IsPrefabInstance() ? IsOneOf(key, {"prefab", "overrides"}) : key == "components";
    if (!common && !own) {
      Error(object.path, object.IsPrefabInstance() && key == "components"
                             ? "a prefab instance takes \"overrides\", not \"components\"; ignored"
                             : "unknown key \"" + key + "\"; ignored");
    }
  }
  // The value is read into a local first, so a rejected one leaves the optional unset, just like a
  // missing key.
  if (const auto tag = value.find("tag"); tag != value.end()) {
    std::string text;
    if (fr::ReadString(*tag, text, problem)) {
      object.tag = std::move(text);
    } else {
      Error(object.path, "\"tag\": " + problem);
    }
  }
  if (const auto active = value.find("active"); active != value.end()) {
    bool flag = true;
    if (fr::ReadBool(*active, flag, problem)) {
      object.active = flag;
    } else {
      Error(object.path, "\"active\": " + problem);
    }
  }
  ReadPlacement(value, object);
  if (object.IsPrefabInstance()) {
    if (const auto overrides = value.find("overrides"); overrides != value.end())
      ReadOverrides(*overrides, object);
  } else if (const auto components = value.find("components"); components != value.end()) {
    ReadComponents(*components, object);
  }
  if (const auto children = value.find("children"); children != value.end()) ReadChildren(*children, object);
  return object;
}

void ObjectParser::ReadPlacement(const json& value, ObjectData& object) {
  std::string problem;
  float parts[3];
  // Returns nullopt both for a missing key and for a bad value, but only the bad value is logged.
  // One bad entry does not stop the other two from being read.
  auto read = [&](const char* key) -> std::optional<Vec3> {
    const auto found = value.find(key);
    if (found == value.end()) return std::nullopt;
    if (!fr::ReadFloats(*found, 3, parts, problem)) {
      Error(object.path, std::string("\"") + key + "\": " + problem);
      return std::nullopt;
    }
    return Vec3(parts[0], parts[1], parts[2]);
  };
  object.position = read("position");
  // The file gives rotation as three Euler angles; it is stored as a quaternion.
  if (std::optional<Vec3> euler = read("rotation")) object.rotation = QuatFromEuler(*euler);
  object.scale = read("scale");
}

void ObjectParser::ReadComponents(const json& value, ObjectData& object) {
  if (!value.is_array()) {
    Error(object.path, "\"components\" must be a list, got " + fr::Describe(value));
    return;
  }
  // The index counts entries of the list, including skipped ones, so "component #2" is the third
  // in the file even if an earlier one was dropped.
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (std::optional<ComponentData> component = ReadComponent(value[i], object.path, i)) {
      object.components.push_back(std::move(*component));
    }
  }
}

std::optional<ComponentData> ObjectParser::ReadComponent(const json& value, const std::string& path,
                                                         std::size_t index) {
  const std::string which = "component #" + std::to_string(index);
  if (!value.is_object()) {
    Error(path, which + " must be a JSON object, got " + fr::Describe(value) + "; skipped");
    return std::nullopt;
  }
  const auto type = value.find("type");
  if (type == value.end() || !type->is_string()) {
    Error(path, which + " has no \"type\" name; skipped");
    return std::nullopt;
  }
  const std::string typeName = type->get<std::string>();
  ComponentData component;
  component.type = m_registry.Find(typeName);
  if (!component.type) {
    Error(path, "unknown component type \"" + typeName + "\"; skipped");
    return std::nullopt;
  }
  for (const auto& item : value.items()) {
    if (item.key() != "type" && item.key() != "fields") {
      Error(path, "component \"" + typeName + "\": unknown key \"" + item.key() + "\"; ignored");
    }
  }
  // "fields" is optional: without it the component is still returned, with no field values.
  if (const auto fields = value.find("fields"); fields != value.end()) ReadFields(*fields, path, component);
  return component;
}

// The caller must have set component.type, which is used at once. A bad field costs only itself;
// the others are still added.
void ObjectParser::ReadFields(const json& fields, const std::string& path, ComponentData& component) {
  const std::string& typeName = component.type->Name();
  if (!fields.is_object()) {
    Error(path,
          "component \"" + typeName + "\": \"fields\" must be a JSON object, got " + fr::Describe(fields));
    return;
  }
  for (const auto& item : fields.items()) {
    std::shared_ptr<const FieldInfo> field = component.type->FindField(item.key());
    if (!field) {
      Error(path, "component \"" + typeName + "\": unknown field \"" + item.key() +
                      "\" (its fields: " + component.type->FieldNameList() + "); skipped");
      continue;
    }
    FieldData data{field, {}};
    std::string problem;
    bool parsed = false;
    // An exception from a field's parser is caught here so that it costs one field. Left alone, it
    // would reach the handler in ParseSceneDocument, which rejects the whole file.
    try {
      parsed = field->parse(item.value(), m_context, data.value, problem);
    } catch (const std::exception& failure) {
      problem = failure.what();
    }
    if (!parsed) {
      Error(path, "component \"" + typeName + "\": field \"" + item.key() + "\": " + problem + "; skipped");
      continue;
    }
    component.fields.push_back(std::move(data));
  }
}

void ObjectParser::ReadOverrides(const json& value, ObjectData& object) {
  if (!value.is_object()) {
    Error(object.path,
          "\"overrides\" must be a JSON object {\"Type\": {\"field\": value}}, got " + fr::Describe(value));
    return;
  }
  // Overrides are keyed by type name, where "components" is a list of objects with a "type". Both
  // end up in object.components.
  for (const auto& item : value.items()) {
    ComponentData component;
    component.type = m_registry.Find(item.key());
    if (!component.type) {
      Error(object.path, "overrides: unknown component type \"" + item.key() + "\"; skipped");
      continue;
    }
    // If the value is not an object, ReadFields logs it and adds nothing, and the component is
    // still stored, without fields.
    ReadFields(item.value(), object.path, component);
    object.components.push_back(std::move(component));
  }
}

void ObjectParser::ReadChildren(const json& value, ObjectData& object) {
  if (!value.is_array()) {
    Error(object.path, "\"children\" must be a list, got " + fr::Describe(value));
    return;
  }
  for (std::size_t i = 0; i < value.size(); ++i) {
    // A refused child is left out together with its own children, while its siblings are still
    // read.
    if (std::optional<ObjectData> child = Parse(value[i], object.path, i))
      object.children.push_back(std::move(*child));
  }
}

}  // namespace engine
