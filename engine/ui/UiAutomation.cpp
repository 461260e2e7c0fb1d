/*
 * Describes the visible UI as JSON and finds the point where a scripted touch would reach a named
 * object. Both work on the nodes of a UiTree and judge transparency with ElementAlpha, so what the
 * snapshot leaves out as transparent is refused as a target too. The `index` of a pull-down's item
 * in the snapshot is the number to put after '#' in a path. FindElementCenter checks in a fixed
 * order and reports the first obstacle.
 */
#include "engine/ui/UiAutomation.h"

#include <fmt/core.h>

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTree.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Keeps two decimals, so 12.3456 becomes 12.35. Working in double avoids the long tail of digits a
// rounded float would show in the JSON.
double Round(float value) { return std::round(static_cast<double>(value) * 100.0) / 100.0; }

Json RectJson(const ScreenRect& rect) {
  return Json::array({Round(rect.x), Round(rect.y), Round(rect.width), Round(rect.height)});
}

// The comparisons are strict: a rectangle that merely touches a screen edge, or has no area, does
// not count as visible.
bool OverlapsScreen(const ScreenRect& rect, Vec2 screen) {
  return rect.width > 0 && rect.height > 0 && rect.x < screen.x && rect.y < screen.y &&
         rect.x + rect.width > 0 && rect.y + rect.height > 0;
}

// Disabled controls are skipped, so an object whose controls are all disabled is judged by its
// graphics instead.
Selectable* ControlOf(const SceneObject& object) {
  for (Selectable* control : object.GetComponents<Selectable>()) {
    if (control->IsEnabled()) return control;
  }
  return nullptr;
}

// The element's alpha, or nullopt when the object is no element. Controls count with the groups'
// alpha alone: an invisible hit area is still something to tap.
std::optional<float> ElementAlpha(const UiNode& node) {
  if (ControlOf(*node.object)) return node.alpha;
  std::optional<float> alpha;
  for (const Graphic* graphic : node.object->GetComponents<Graphic>()) {
    // With several enabled graphics the most opaque one counts. The first one turns nullopt into a
    // value, so an alpha of 0 still differs from "no element".
    if (graphic->IsEnabled()) alpha = std::max(alpha.value_or(0.0f), graphic->DrawColor(node.alpha).a);
  }
  return alpha;
}

// The order decides the answer: controls come before graphics, so a button that carries its own
// Image is reported as "Button".
const char* TypeName(const SceneObject& object) {
  if (object.GetComponent<Dropdown>()) return "Dropdown";
  if (object.GetComponent<Toggle>()) return "Toggle";
  if (object.GetComponent<Button>()) return "Button";
  if (object.GetComponent<RichText>()) return "RichText";
  if (object.GetComponent<Text>()) return "Text";
  if (object.GetComponent<Image>()) return "Image";
  return "Graphic";
}

// A pull-down gives its caption, or its current option when it has no caption object. A button
// gives the label found among its children, and nullopt without one. Other objects give only their
// own text.
std::optional<std::string> ElementText(const SceneObject& object) {
  if (const Dropdown* dropdown = object.GetComponent<Dropdown>()) {
    if (const Text* caption = dropdown->captionText.Get()) return caption->ShownText();
    return dropdown->CurrentText();
  }
  if (object.GetComponent<Button>()) {
    if (const Text* label = object.GetComponentInChildren<Text>()) return label->ShownText();
    return std::nullopt;
  }
  if (const Text* text = object.GetComponent<Text>()) return text->ShownText();
  return std::nullopt;
}

Json DropdownItems(const Dropdown& dropdown) {
  Json items = Json::array();
  const DropdownListLayout layout = dropdown.ListLayout();
  // Rows are numbered from the start of the options, not from the top of the view: firstRow 2 with
  // 3 visible rows lists 2, 3 and 4.
  for (std::size_t row = layout.firstRow; row < layout.firstRow + layout.visibleRows; ++row) {
    items.push_back(
        {{"index", row}, {"text", dropdown.Options()[row]}, {"rect", RectJson(layout.RowRect(row))}});
  }
  return items;
}

Json ElementJson(const UiNode& node) {
  const SceneObject& object = *node.object;
  Json element = {{"path", object.Path()}, {"type", TypeName(object)}, {"rect", RectJson(node.rect)}};
  if (std::optional<std::string> text = ElementText(object)) element["text"] = *text;
  const Selectable* control = ControlOf(object);
  // Without an enabled control the value comes from the tree node.
  element["interactable"] = control ? control->IsInteractable() : node.interactable;
  if (const Toggle* toggle = object.GetComponent<Toggle>()) element["on"] = toggle->IsOn();
  if (const Dropdown* dropdown = object.GetComponent<Dropdown>()) {
    element["value"] = dropdown->Value();
    element["expanded"] = dropdown->IsExpanded();
    if (dropdown->IsExpanded()) element["items"] = DropdownItems(*dropdown);
  }
  return element;
}

bool IsSelfOrDescendant(const SceneObject* node, const SceneObject& ancestor) {
  for (; node; node = node->Parent()) {
    if (node == &ancestor) return true;
  }
  return false;
}

// Splits "Canvas/Country#3" into the path and the row; a path without a row keeps -1.
std::pair<std::string, long> SplitRow(const std::string& path) {
  const std::size_t hash = path.rfind('#');
  // At most six digits may follow the '#', which keeps the row far from overflowing. "Window#12"
  // gives "Window" and 12, while a '#' at the very end stays part of the name.
  if (hash == std::string::npos || hash + 1 >= path.size() || path.size() - hash > 7) return {path, -1};
  long row = 0;
  for (char c : path.substr(hash + 1)) {
    // One character that is not a digit makes the whole string a plain path, so "Item#a" can still
    // name an object.
    if (c < '0' || c > '9') return {path, -1};
    row = row * 10 + (c - '0');
  }
  return {path.substr(0, hash), row};
}

// Lets each check fail in one return statement; whyNot may be null when the caller wants no
// reason.
std::optional<Vec2> Refuse(std::string* whyNot, std::string reason) {
  if (whyNot) *whyNot = std::move(reason);
  return std::nullopt;
}

Vec2 Centre(const ScreenRect& rect) { return Vec2(rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f); }

std::optional<Vec2> RowCentre(const SceneObject& object, long row, std::string* whyNot) {
  const Dropdown* dropdown = object.GetComponent<Dropdown>();
  if (!dropdown) return Refuse(whyNot, "it is not a pull-down, so it has no rows");
  if (!dropdown->IsExpanded()) return Refuse(whyNot, "its list is not open");
  const DropdownListLayout layout = dropdown->ListLayout();
  // The negative test must come first, since the cast would turn -1 into a huge index.
  if (row < 0 || static_cast<std::size_t>(row) >= layout.rowCount) {
    return Refuse(whyNot, fmt::format("it has no row {} ({} options)", row, layout.rowCount));
  }
  if (!layout.IsRowVisible(static_cast<std::size_t>(row)))
    return Refuse(whyNot, fmt::format("row {} is scrolled out of view", row));
  return Centre(layout.RowRect(static_cast<std::size_t>(row)));
}

}  // namespace

Json UiAutomation::Snapshot(const UiTree& tree, Vec2 screenSize) {
  Json elements = Json::array();
  for (const UiNode& node : tree.Nodes()) {
    const std::optional<float> alpha = ElementAlpha(node);
    // A missing alpha means the node is no element, for example a bare container.
    if (!alpha || *alpha <= 0.0f || !OverlapsScreen(node.rect, screenSize)) continue;
    elements.push_back(ElementJson(node));
  }
  return elements;
}

SceneObject* UiAutomation::FindByPath(const std::string& path) {
  if (!Runtime::HasCurrent() || path.empty()) return nullptr;
  const std::size_t slash = path.find('/');
  // "Canvas/Window/OK" splits into root "Canvas" and the rest "Window/OK". Without a slash, find
  // returns npos and substr takes the whole path.
  const std::string rootName = path.substr(0, slash);
  for (const auto& scene : Runtime::Current().Scenes()) {
    if (!scene->IsLive()) continue;
    for (const auto& root : scene->RootObjects()) {
      if (!root->IsLive() || root->Name() != rootName) continue;
      if (slash == std::string::npos) return root.get();
      // When this root lacks the child the search goes on, because another root or scene may use
      // the same root name.
      if (SceneObject* found = root->FindChild(path.substr(slash + 1)); found && found->IsLive())
        return found;
    }
  }
  return nullptr;
}

std::optional<Vec2> UiAutomation::FindElementCenter(const UiTree& tree, Vec2 screenSize,
                                                    const std::string& path, std::string* whyNot) {
  const auto [objectPath, row] = SplitRow(path);
  const SceneObject* object = FindByPath(objectPath);
  if (!object) return Refuse(whyNot, "no object has this path");
  if (!object->ActiveInHierarchy()) return Refuse(whyNot, "the object is inactive");
  const UiNode* node = tree.Find(*object);
  if (!node) return Refuse(whyNot, "the object is not under an active canvas");
  // A row is located by the open list's layout rather than by the node's rectangle, so it is
  // answered before the tests on that rectangle.
  if (row >= 0) return RowCentre(*object, row, whyNot);
  const std::optional<float> alpha = ElementAlpha(*node);
  // An object without an alpha of its own passes: it may be a container whose child takes the
  // touch.
  if (alpha && *alpha <= 0.0f) return Refuse(whyNot, "it is fully transparent");
  const Vec2 centre = Centre(node->rect);
  if (!ScreenRect{0, 0, screenSize.x, screenSize.y}.Contains(centre)) {
    return Refuse(whyNot, fmt::format("its centre ({}, {}) is off the screen", centre.x, centre.y));
  }
  const std::vector<Dropdown*> open = tree.ExpandedDropdowns();
  // Only the last open list matters, and its own pull-down remains a valid target.
  if (!open.empty() && &open.back()->Owner() != object) {
    return Refuse(whyNot, fmt::format("the list of pull-down \"{}\" is open: a touch would only close it",
                                      open.back()->Owner().Path()));
  }
  const UiNode* hit = tree.HitAt(centre);
  if (!hit) return Refuse(whyNot, "nothing at its centre takes touches (no raycast target)");
  // A hit on a child counts as reaching the object, as with a label on top of its button. A hit on
  // a parent or sibling does not.
  if (!IsSelfOrDescendant(hit->object, *object)) {
    return Refuse(whyNot, fmt::format("its centre is covered by \"{}\"", hit->object->Path()));
  }
  return centre;
}

}  // namespace engine
