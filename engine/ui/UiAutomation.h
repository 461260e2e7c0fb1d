#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class SceneObject;
class UiTree;

// What automation (scripted taps, run reports, the bot) sees of the UI. An element is a UI object
// with an enabled Image, Text, RichText or a control (Button, Toggle, Dropdown); it is visible
// when it is active, its alpha (canvas groups, times its graphic's colour for plain graphics) is
// above 0 and its rectangle overlaps the screen. docs/automation.md describes the snapshot.
class UiAutomation {
 public:
  // The visible elements in draw order: path, rect [x, y, w, h] in screen pixels, type, text
  // (labels, a button's child label, a pull-down's caption), interactable, on (toggles), value
  // (pull-downs) and, for an open pull-down, its visible rows as items.
  static nlohmann::json Snapshot(const UiTree& tree, Vec2 screenSize);
  // The screen centre of the element at `path` ("Canvas/Window/OKButton", scene root first; a
  // pull-down's open row as "Canvas/Country#3") when a touch there would reach it; otherwise
  // nullopt and, when asked, why not.
  static std::optional<Vec2> FindElementCenter(const UiTree& tree, Vec2 screenSize, const std::string& path,
                                               std::string* whyNot);
  // The object at a path in the loaded scenes (inactive ones too), or nullptr.
  static SceneObject* FindByPath(const std::string& path);
};

}  // namespace engine
