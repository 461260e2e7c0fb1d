#include "game/data/UserDataJson.h"

#include "framework/text/JsonText.h"

namespace {

using Json = nlohmann::ordered_json;

std::string WrongType(const char* key, const Json& value, const char* wanted) {
  return std::string("\"") + key + "\" is " + Orvane::JsonText::Describe(value) + ", not " + wanted +
         "; the reset default is used";
}

void ReadBool(const Json& object, const char* key, bool& field, std::vector<std::string>& problems) {
  const auto found = object.find(key);
  if (found == object.end()) return;
  if (found->is_boolean()) {
    field = found->get<bool>();
  } else {
    problems.push_back(WrongType(key, *found, "a boolean"));
  }
}

void ReadInt(const Json& object, const char* key, std::int32_t& field, std::vector<std::string>& problems) {
  const auto found = object.find(key);
  if (found == object.end()) return;
  if (std::optional<std::int32_t> value = Orvane::JsonText::ToInt32(*found)) {
    field = *value;
  } else {
    problems.push_back(found->is_number_integer()
                           ? std::string("\"") + key +
                                 "\" is outside the 32-bit range; the reset default is used"
                           : WrongType(key, *found, "an integer"));
  }
}

void ReadString(const Json& object, const char* key, std::string& field, std::vector<std::string>& problems) {
  const auto found = object.find(key);
  if (found == object.end()) return;
  if (found->is_string()) {
    field = found->get<std::string>();
  } else {
    problems.push_back(WrongType(key, *found, "a string"));
  }
}

}  // namespace

UserDataInfo UserDataJson::FromJson(const Json& object, std::vector<std::string>& problems) {
  // Starting from the defaults means a file written before a key existed reads that key as its
  // default (vibration on), not as zero or false.
  UserDataInfo record;
  if (!object.is_object()) return record;
  ReadInt(object, "consentPrivacyPolicyVersion", record.consentPrivacyPolicyVersion, problems);
  ReadBool(object, "isTrackingEnable", record.isTrackingEnable, problems);
  ReadBool(object, "isDoNotSellMyInformation", record.isDoNotSellMyInformation, problems);
  ReadBool(object, "isSoundEnable", record.isSoundEnable, problems);
  ReadBool(object, "isVibrationEnable", record.isVibrationEnable, problems);
  ReadString(object, "country", record.country, problems);
  return record;
}

Json UserDataJson::ToJson(const UserDataInfo& record) {
  Json object = Json::object();
  object["consentPrivacyPolicyVersion"] = record.consentPrivacyPolicyVersion;
  object["isTrackingEnable"] = record.isTrackingEnable;
  object["isDoNotSellMyInformation"] = record.isDoNotSellMyInformation;
  object["isSoundEnable"] = record.isSoundEnable;
  object["isVibrationEnable"] = record.isVibrationEnable;
  object["country"] = record.country;
  return object;
}

std::optional<UserDataInfo> UserDataJson::Read(std::string_view text, std::vector<std::string>& problems,
                                               std::string& error) {
  std::optional<Json> json = Orvane::JsonText::Parse(text, error);
  if (!json) return std::nullopt;
  if (!json->is_object()) {
    error = "the top level is " + Orvane::JsonText::Describe(*json) + ", not an object";
    return std::nullopt;
  }
  return FromJson(*json, problems);
}

std::string UserDataJson::Write(const UserDataInfo& record) { return Orvane::JsonText::Dump(ToJson(record)); }
