#pragma once

#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/RichTextMarkup.h"
#include "engine/ui/Text.h"

namespace engine {

template <class T>
class ComponentType;

// A label whose `text` carries markup (RichTextMarkup.h): coloured and bold spans, and links a
// touch can find. The shown text has the tags removed and wraps like a plain Text.
class RichText : public Text {
 public:
  // The text without its tags.
  const std::string& ShownText() const override;
  // The parsed markup of the current text.
  const RichTextMarkup& Markup() const;
  // The id of the link drawn under a screen point (pixels, y down), or nullopt when the point is
  // on no link (outside the text, between links, on plain words).
  std::optional<std::string> LinkAt(Vec2 screenPoint) const;
  // Records one text item per run of each line (bold runs twice, slightly offset). Called by the
  // UI system in step 8 of the frame.
  void Draw(const GraphicDrawContext& context) const override;

  // Registers the fields scene data may set (UiRegistration.cpp).
  static void Describe(ComponentType<RichText>& type);

 private:
  mutable std::string m_parsedSource;
  mutable RichTextMarkup m_markup;
  mutable bool m_parsed = false;
};

}  // namespace engine
