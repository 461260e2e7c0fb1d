#pragma once

#include <string>

#include "engine/render/WorldText.h"
#include "game/effects/PowerTextBase.h"

namespace engine {
template <class T>
class ComponentType;
}

template <>
struct TextAccess<engine::WorldText> {
  static const std::string& Read(const engine::WorldText& text) { return text.Text(); }
  static void Write(engine::WorldText& text, std::string value) { text.SetText(std::move(value)); }
};

// The total power as a world-space text floating with the running squad.
class PowerTextFor3d : public PowerTextBase<engine::WorldText> {
 public:
  // Registers the fields and operations scene data may use.
  static void Describe(engine::ComponentType<PowerTextFor3d>& type);
};
