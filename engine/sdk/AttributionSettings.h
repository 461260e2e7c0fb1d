#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/sdk/AttributionClient.h"

namespace engine {

template <class T>
class ComponentType;

// The attribution library's settings component, on the object that carries the attribution
// adapter. It holds the app token (from the services' configuration when scene data leaves it
// empty) and receives the log level and environment the adapter starts with.
class AttributionSettings : public Component {
 public:
  // At creation: an empty app token is taken from ServiceSettings::Shared().
  void Awake() override;

  // The token that identifies the app to the attribution service.
  const std::string& AppToken() const { return m_appToken; }
  void SetAppToken(std::string appToken) { m_appToken = std::move(appToken); }
  // How much the library logs.
  AttributionLogLevel LogLevel() const { return m_logLevel; }
  void SetLogLevel(AttributionLogLevel level) { m_logLevel = level; }
  // Where the data goes: sandbox or production.
  AttributionEnvironment Environment() const { return m_environment; }
  void SetEnvironment(AttributionEnvironment environment) { m_environment = environment; }

  // Scene-data fields: "appToken", "logLevel", "environment".
  static void Describe(ComponentType<AttributionSettings>& type);

 private:
  std::string m_appToken;
  AttributionLogLevel m_logLevel = AttributionLogLevel::Info;
  AttributionEnvironment m_environment = AttributionEnvironment::Sandbox;
};

}  // namespace engine
