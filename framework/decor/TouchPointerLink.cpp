#include "framework/decor/TouchPointerLink.h"

#include <optional>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/platform/UrlOpener.h"
#include "engine/scene/ComponentRegistry.h"
#include "framework/input/InputUtility.h"

namespace Orvane {

void TouchPointerLink::Reset() { _Text = engine::Ref<engine::RichText>(Owner().GetComponent<engine::RichText>()); }

void TouchPointerLink::Awake() {
  if (!_Text) engine::Log::Warning("[TouchPointerLink] リッチテキストのラベルが設定されていません");
}

void TouchPointerLink::OnPointerClick(const engine::PointerEvent& /*pointerEventData*/) {
  engine::RichText* text = _Text.Get();
  if (!text) return;
  // Every canvas here is a screen overlay, so the touch's screen point is looked up as it is,
  // without a camera.
  const engine::Vec2 point = InputUtility::GetTouchPos(0);
  const std::optional<std::string> link = text->LinkAt(point);
  if (!link) return;
  engine::OpenUrl(*link);
}

void TouchPointerLink::Describe(engine::ComponentType<TouchPointerLink>& type) {
  type.Field("_Text", &TouchPointerLink::_Text);
}

}  // namespace Orvane
