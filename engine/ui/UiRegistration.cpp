// Scene-data registration of the UI components. Field names are the members' names, so a layout
// file reads like the code ("anchorMin", "onClick", "isOn").
#include "engine/ui/UiRegistration.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

// The string is the key that scene data uses and the member pointer says which member it stands
// for. The two are independent, so renaming a member leaves existing layouts readable as long as
// its string stays the same.
void Canvas::Describe(ComponentType<Canvas>& type) {
  type.Field("referenceResolution", &Canvas::referenceResolution)
      .Field("match", &Canvas::match)
      .Field("sortOrder", &Canvas::sortOrder);
}

void RectTransform::Describe(ComponentType<RectTransform>& type) {
  type.Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta);
}

void CanvasGroup::Describe(ComponentType<CanvasGroup>& type) {
  type.Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

// Graphic gets no name of its own in RegisterUiComponents. Its two fields reach scene data through
// the types that name it in Base, here Image and Text, so a field added here appears on both, and
// on RichText through Text.
void Graphic::Describe(ComponentType<Graphic>& type) {
  type.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

void Image::Describe(ComponentType<Image>& type) { type.Base<Graphic>().Field("sprite", &Image::sprite); }

void Text::Describe(ComponentType<Text>& type) {
  type.Base<Graphic>()
      .Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .Field("font", &Text::font)
      .Field("outline", &Text::outline)
      .Field("alignment", &Text::alignment)
      .Field("verticalAlignment", &Text::verticalAlignment)
      .Field("wrap", &Text::wrap);
}

// Adds no field of its own. The chain runs RichText to Text to Graphic, so "color" comes from two
// levels up.
void RichText::Describe(ComponentType<RichText>& type) { type.Base<Text>(); }

// Shared part of Button, Toggle and Dropdown, which pull it in with Base. Like Graphic, it is
// described but not registered under a name.
void Selectable::Describe(ComponentType<Selectable>& type) {
  type.Field("interactable", &Selectable::interactable)
      .Field("targetGraphic", &Selectable::targetGraphic)
      .Field("normalColor", &Selectable::normalColor)
      .Field("pressedColor", &Selectable::pressedColor)
      .Field("disabledColor", &Selectable::disabledColor);
}

void Button::Describe(ComponentType<Button>& type) {
  type.Base<Selectable>().Field("onClick", &Button::onClick).Method("Click", &Button::Click);
}

// The keys "isOn", "graphic" and "group" drop the m_ prefix of their members. "isOn" is tied to
// the stored member itself, while the setter is exposed separately as the method "SetIsOn".
void Toggle::Describe(ComponentType<Toggle>& type) {
  type.Base<Selectable>()
      .Field("isOn", &Toggle::m_isOn)
      .Field("onValueChanged", &Toggle::onValueChanged)
      .Field("graphic", &Toggle::m_graphic)
      .Field("group", &Toggle::m_group)
      .Method("SetIsOn", &Toggle::SetIsOn);
}

// The method's key differs from the C++ name: scene data says "SetAllTogglesOff" and reaches
// TurnAllOff. Changing the string to match the function would break layouts that use it.
void ToggleGroup::Describe(ComponentType<ToggleGroup>& type) {
  type.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff)
      .Method("SetAllTogglesOff", &ToggleGroup::TurnAllOff);
}

// As in Toggle, "options" and "value" name m_ members without the prefix, and "value" is bound to
// the member rather than to SetValue.
void Dropdown::Describe(ComponentType<Dropdown>& type) {
  type.Base<Selectable>()
      .Field("options", &Dropdown::m_options)
      .Field("value", &Dropdown::m_value)
      .Field("onValueChanged", &Dropdown::onValueChanged)
      .Field("captionText", &Dropdown::captionText)
      .Field("itemHeight", &Dropdown::itemHeight)
      .Field("maxVisibleItems", &Dropdown::maxVisibleItems)
      .Field("itemFontSize", &Dropdown::itemFontSize)
      .Field("listColor", &Dropdown::listColor)
      .Field("selectedItemColor", &Dropdown::selectedItemColor)
      .Field("itemTextColor", &Dropdown::itemTextColor)
      .Method("SetValue", &Dropdown::SetValue)
      .Method("Show", &Dropdown::Show)
      .Method("Hide", &Dropdown::Hide);
}

void RegisterUiComponents(ComponentRegistry& registry) {
  // Enum values are listed by name, so scene data can spell them out and does not depend on the
  // enumerators' order. A new enumerator needs its own pair here before a layout can name it.
  registry.Enum<FontStyle>("FontStyle", {{"Ui", FontStyle::Ui}, {"Display", FontStyle::Display}});
  registry.Enum<TextAlign>(
      "TextAlign", {{"Left", TextAlign::Left}, {"Center", TextAlign::Center}, {"Right", TextAlign::Right}});
  registry.Enum<VerticalAlign>(
      "VerticalAlign",
      {{"Top", VerticalAlign::Top}, {"Middle", VerticalAlign::Middle}, {"Bottom", VerticalAlign::Bottom}});
  // The string is the type name that scene data uses, so it has to stay stable even if the class
  // is renamed. A new component needs a line here besides its Describe.
  registry.Register<Canvas>("Canvas");
  registry.Register<RectTransform>("RectTransform");
  registry.Register<CanvasGroup>("CanvasGroup");
  registry.Register<Image>("Image");
  registry.Register<Text>("Text");
  registry.Register<RichText>("RichText");
  registry.Register<Button>("Button");
  registry.Register<Toggle>("Toggle");
  registry.Register<ToggleGroup>("ToggleGroup");
  registry.Register<Dropdown>("Dropdown");
}

}  // namespace engine
