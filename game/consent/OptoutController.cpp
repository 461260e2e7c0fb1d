/*
 * Maps the stored country to one of four windows by asking Region's tests in turn, then opens it.
 * The country is the one saved when consent was given, so without user data nothing opens.
 */
#include "game/consent/OptoutController.h"

#include <string>

#include "engine/scene/ComponentRegistry.h"
#include "game/consent/DataUsageWindow.h"
#include "game/consent/OptoutWindow.h"
#include "game/consent/Region.h"
#include "game/data/GameDataUtility.h"

void OptoutController::Open() {
  const GDDUserData* userData = GameDataUtility::GetUserData();
  if (!userData) return;
  const std::string country = userData->Country();
  Window* window = nullptr;
  // The first matching test wins, so the order decides for a country that fits two.
  if (Region::IsGDPR(country)) {
    window = _DataUsage.Get();
  } else if (Region::IsOther(country)) {
    window = _Other.Get();
  } else if (Region::IsCCPA(country)) {
    window = _CCPA.Get();
  } else if (Region::IsJP(country)) {
    window = _JP.Get();
  }
  // Null when no region matched or the matching window is unset.
  if (window) window->Open(false);
}

void OptoutController::Describe(engine::ComponentType<OptoutController>& type) {
  type.Field("_CCPA", &OptoutController::_CCPA)
      .Field("_JP", &OptoutController::_JP)
      .Field("_Other", &OptoutController::_Other)
      .Field("_DataUsage", &OptoutController::_DataUsage)
      .Method("Open", &OptoutController::Open);
}
