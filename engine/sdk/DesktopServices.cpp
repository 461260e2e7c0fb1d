#include "engine/sdk/DesktopServices.h"

#include "engine/input/TouchInput.h"
#include "engine/sdk/ServiceClients.h"

namespace engine {

DesktopServices::DesktopServices(const ServiceSettings& settings, Options options) {
  AdServiceSettings ads = settings.ads;
  if (options.seed) ads.seed = *options.seed;
  m_ads = std::make_unique<DesktopAdMediation>(std::move(ads), DesktopAdMediation::Options{options.headless});
  m_analytics =
      std::make_unique<DesktopAnalytics>(settings.analytics, DesktopAnalytics::Options{options.dataDir, {}});
  m_attribution = std::make_unique<DesktopAttribution>(settings.attribution,
                                                       DesktopAttribution::Options{options.dataDir, {}});
  ServiceClients::BindAdMediation(m_ads.get());
  ServiceClients::BindAnalytics(m_analytics.get());
  ServiceClients::BindAttribution(m_attribution.get());
}

DesktopServices::~DesktopServices() {
  DetachTouchInput();
  if (ServiceClients::AdMediation() == m_ads.get()) ServiceClients::BindAdMediation(nullptr);
  if (ServiceClients::Analytics() == m_analytics.get()) ServiceClients::BindAnalytics(nullptr);
  if (ServiceClients::Attribution() == m_attribution.get()) ServiceClients::BindAttribution(nullptr);
}

void DesktopServices::AdvanceFrame() { m_ads->AdvanceFrame(); }

std::function<void(DrawList2D&)> DesktopServices::OverlaySource() {
  return [this](DrawList2D& list) { m_ads->Draw(list, ScreenSize()); };
}

Vec2 DesktopServices::ScreenSize() const { return m_touch ? m_touch->ScreenSize() : m_screenSize; }

bool DesktopServices::HandleTap(Vec2 point) { return m_ads->HandleTap(point, ScreenSize()); }

void DesktopServices::AttachTouchInput(TouchInput& input) {
  DetachTouchInput();
  m_touch = &input;
  m_touchListener = input.AddFrameListener([this] {
    for (const Touch& touch : m_touch->Touches()) {
      if (touch.phase == TouchPhase::Began) HandleTap(touch.position);
    }
  });
}

void DesktopServices::DetachTouchInput() {
  if (!m_touch) return;
  m_touch->RemoveFrameListener(m_touchListener);
  m_touch = nullptr;
  m_touchListener = kNoListener;
}

}  // namespace engine
