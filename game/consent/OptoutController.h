#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class DataUsageWindow;
class OptoutWindow;

namespace engine {
template <class T>
class ComponentType;
}  // namespace engine

// Opens the opt-out window that fits the region of the country stored at consent: the data-usage
// window for GDPR, where the choice can go either way, an opt-out window for the others.
class OptoutController : public engine::Component {
 public:
  // Opens the stored country's window; a country in no region opens nothing.
  void Open();

  // Registers the editor-set fields and Open for layouts.
  static void Describe(engine::ComponentType<OptoutController>& type);

 private:
  engine::Ref<OptoutWindow> _CCPA;
  engine::Ref<OptoutWindow> _JP;
  engine::Ref<OptoutWindow> _Other;
  engine::Ref<DataUsageWindow> _DataUsage;
};
