#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
template <class T>
class ComponentType;
}  // namespace engine

class Player;

// The stage's result on the end display: the squad's power, the blocks broken and the money
// collected, each counting up from 0 to its total over `_CountTime` seconds from the moment the
// display is shown. The totals are read once, when it is shown.
class StageResultView : public engine::Component {
 public:
  engine::Ref<Player> _Player;
  engine::Ref<engine::Text> _PowerText;
  engine::Ref<engine::Text> _BlocksText;
  engine::Ref<engine::Text> _MoneyText;
  float _CountTime = 1.2f;

  // The totals being counted to: power, blocks broken, money collected.
  const std::array<int, 3>& Totals() const { return m_totals; }

  static void Describe(engine::ComponentType<StageResultView>& type);

  void OnEnable() override;
  void Update() override;

 private:
  // Writes each number at the count's progress (0 to 1).
  void ShowAt(float progress);

  std::array<int, 3> m_totals{};
  float m_elapsed = 0.0f;
};
