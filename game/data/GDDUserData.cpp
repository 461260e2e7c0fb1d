/*
 * Holds one user record in memory behind a single mutex and converts it to and from JSON for the
 * base builder. A save reads a copy through GDDData, and a build hands the file's text to
 * OnEndLoadBuffer, which swaps in a whole new record. Accessors lock for one field at a time, so
 * callers needing several values from the same moment use GetUserDataInfo.
 */
#include "game/data/GDDUserData.h"

#include <utility>
#include <vector>

#include "engine/platform/Log.h"
#include "game/core/SerializeGameDef.h"
#include "game/data/UserDataJson.h"

// The members exist before this body runs, so OnResetData can already lock the mutex inside
// Initialize.
GDDUserData::GDDUserData(JobRunner runner) : GDDBuilder(std::move(runner)) { Initialize(); }

// The mutex and the record are destroyed before the base destructor runs, so waiting there alone
// would be too late for a worker still using them.
GDDUserData::~GDDUserData() { WaitForIdle(); }

std::optional<nlohmann::ordered_json> GDDUserData::GDDData() const {
  // The lock is held only while the record is copied, not during the conversion. The mutex is not
  // recursive, so calling this with it held would deadlock.
  return UserDataJson::ToJson(GetUserDataInfo());
}

UserDataInfo GDDUserData::GetUserDataInfo() const {
  std::lock_guard lock(m_dataMutex);
  return m_data;
}

std::int32_t GDDUserData::ConsentPrivacyPolicyVersion() const {
  std::lock_guard lock(m_dataMutex);
  return m_data.consentPrivacyPolicyVersion;
}

bool GDDUserData::IsTrackingEnable() const {
  std::lock_guard lock(m_dataMutex);
  return m_data.isTrackingEnable;
}

bool GDDUserData::IsDoNotSellMyInformation() const {
  std::lock_guard lock(m_dataMutex);
  return m_data.isDoNotSellMyInformation;
}

bool GDDUserData::IsSoundEnable() const {
  std::lock_guard lock(m_dataMutex);
  return m_data.isSoundEnable;
}

bool GDDUserData::IsVibrationEnable() const {
  std::lock_guard lock(m_dataMutex);
  return m_data.isVibrationEnable;
}

std::string GDDUserData::Country() const {
  std::lock_guard lock(m_dataMutex);
  return m_data.country;
}

void GDDUserData::SetTrackingEnable(bool _isEnable) {
  std::lock_guard lock(m_dataMutex);
  m_data.isTrackingEnable = _isEnable;
}

void GDDUserData::SetDoNotSellMyInformation(bool _isEnable) {
  std::lock_guard lock(m_dataMutex);
  m_data.isDoNotSellMyInformation = _isEnable;
}

void GDDUserData::SetSoundEnable(bool _isEnable) {
  std::lock_guard lock(m_dataMutex);
  m_data.isSoundEnable = _isEnable;
}

void GDDUserData::SetVibrationEnable(bool _isEnable) {
  std::lock_guard lock(m_dataMutex);
  m_data.isVibrationEnable = _isEnable;
}

void GDDUserData::SetCountry(std::string _country) {
  std::lock_guard lock(m_dataMutex);
  m_data.country = std::move(_country);
}

void GDDUserData::UpdateConsentPrivacyPolicyVersion() {
  const SerializeGameDef* settings = SerializeGameDef::Instance();
  if (!settings) {
    // Without the settings there is no current version; recording none keeps the consent asked for.
    engine::Log::Error("[GDDUserData] no SerializeGameDef is loaded: the consent version is left unchanged");
    return;
  }
  const std::int32_t version = SerializeGameDef::PrivacyPolicyVersion();
  std::lock_guard lock(m_dataMutex);
  m_data.consentPrivacyPolicyVersion = version;
}

void GDDUserData::OnResetData() {
  std::lock_guard lock(m_dataMutex);
  m_data.Clear();
}

bool GDDUserData::OnEndLoadBuffer(const std::string& _buffer) {
  std::vector<std::string> problems;
  std::string error;
  std::optional<UserDataInfo> record = UserDataJson::Read(_buffer, problems, error);
  if (!record) {
    engine::Log::Error("[GDDUserData] {0} is not valid user data: {1}", FullPath(), error);
    return false;
  }
  // Problems do not reject the file: each is logged and the record is still taken in.
  for (const std::string& problem : problems) {
    engine::Log::Error("[GDDUserData] {0}: {1}", FullPath(), problem);
  }
  // Parsing is finished by now, so accessors wait only for this assignment. It replaces every
  // field, including values set while the build was reading.
  std::lock_guard lock(m_dataMutex);
  m_data = std::move(*record);
  return true;
}
