#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "game/data/GDDBuilder.h"
#include "game/data/UserDataInfo.h"

// The user data, Save/user_data.json: sound and vibration switches, data-usage choices and the
// privacy-policy consent. Setters change memory only; callers call Save() after their last change.
// The record is guarded by a lock, so reading it is safe while the worker builds or saves.
class GDDUserData final : public GDDBuilder {
 public:
  // Creates the store fully initialised; when the file is missing this starts a save of the
  // defaults. `runner` runs the file work (the shared thread pool by default).
  explicit GDDUserData(JobRunner runner = {});
  // Waits for a running build or save.
  ~GDDUserData() override;

  // "user_data".
  std::string FileName() const override { return "user_data"; }
  // A copy of the record as the file's JSON object.
  std::optional<nlohmann::ordered_json> GDDData() const override;

  // A copy of the record.
  UserDataInfo GetUserDataInfo() const;
  // The privacy-policy version consented to; GameDef::InvalidPrivacyPolicyVersion when none.
  std::int32_t ConsentPrivacyPolicyVersion() const;
  // Whether data usage is allowed.
  bool IsTrackingEnable() const;
  // Whether the user opted out of the sale of personal information.
  bool IsDoNotSellMyInformation() const;
  // Whether sound is on.
  bool IsSoundEnable() const;
  // Whether vibration is on.
  bool IsVibrationEnable() const;
  // The country chosen at the consent; empty until then.
  std::string Country() const;

  // Sets whether data usage is allowed.
  void SetTrackingEnable(bool _isEnable);
  // Sets the opt-out of the sale of personal information.
  void SetDoNotSellMyInformation(bool _isEnable);
  // Sets whether sound is on.
  void SetSoundEnable(bool _isEnable);
  // Sets whether vibration is on.
  void SetVibrationEnable(bool _isEnable);
  // Sets the consent's country code.
  void SetCountry(std::string _country);
  // Records consent to the current privacy-policy version of the game settings.
  void UpdateConsentPrivacyPolicyVersion();

 protected:
  // Resets the record to its defaults.
  void OnResetData() override;
  // Replaces the record with the one in the file's text; false (error logged, record untouched)
  // when the text is not a JSON object.
  bool OnEndLoadBuffer(const std::string& _buffer) override;

 private:
  mutable std::mutex m_dataMutex;
  UserDataInfo m_data;
};
