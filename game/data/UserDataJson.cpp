/*
 * Converts the user-data record to and from JSON text. Reading runs from the parse through a
 * top-level type check to one field reader per key, which fills its field, leaves it alone when
 * the key is absent, or adds a line to the caller's problem list. Writing builds the object key by
 * key and dumps it. An unusable document yields no record and an error, while an unusable value
 * costs only its own field.
 */
#include "game/data/UserDataJson.h"

#include "framework/text/JsonText.h"

namespace {

using Json = nlohmann::ordered_json;

// A value of the wrong type counts as absent: the field keeps its empty value, named in the line.
std::string WrongType(const char* key, const Json& value, const char* wanted, const char* readAs) {
  return std::string("\"") + key + "\" is " + Orvane::JsonText::Describe(value) + ", not " + wanted +
         "; read as " + readAs;
}

// The readers assign `field` only on success, so whatever the caller put there beforehand is the
// fallback. The "read as" part of the messages holds because FromJson starts from Empty().
void ReadBool(const Json& object, const char* key, bool& field, std::vector<std::string>& problems) {
  const auto found = object.find(key);
  if (found == object.end()) return;
  if (found->is_boolean()) {
    field = found->get<bool>();
  } else {
    problems.push_back(WrongType(key, *found, "a boolean", "false"));
  }
}

void ReadInt(const Json& object, const char* key, std::int32_t& field, std::vector<std::string>& problems) {
  const auto found = object.find(key);
  if (found == object.end()) return;
  if (std::optional<std::int32_t> value = Orvane::JsonText::ToInt32(*found)) {
    field = *value;
  } else {
    // An integer gets here only when ToInt32 refused it, for example 3000000000. It has its own
    // message because "not an integer" would be untrue of it.
    problems.push_back(found->is_number_integer()
                           ? std::string("\"") + key + "\" is outside the 32-bit range; read as 0"
                           : WrongType(key, *found, "an integer", "0"));
  }
}

void ReadString(const Json& object, const char* key, std::string& field, std::vector<std::string>& problems) {
  const auto found = object.find(key);
  if (found == object.end()) return;
  if (found->is_string()) {
    field = found->get<std::string>();
  } else {
    problems.push_back(WrongType(key, *found, "a string", "\"\""));
  }
}

}  // namespace

UserDataInfo UserDataJson::FromJson(const Json& object, std::vector<std::string>& problems) {
  // The file alone decides: a key it lacks reads as 0, false or "", never as a reset default, so
  // a file without "isTrackingEnable" keeps data usage off rather than switching it on.
  UserDataInfo record = UserDataInfo::Empty();
  // A non-object gives the empty record with no problem line; Read turns such input into an error
  // before calling here.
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
  // ordered_json keeps insertion order, so the order of these assignments is the order of the keys
  // in the text.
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
  // Text such as [1] or 5 parses well but holds no record. Without this check FromJson would
  // return an all-empty record for it, and the caller could not tell it from a real one.
  if (!json->is_object()) {
    error = "the top level is " + Orvane::JsonText::Describe(*json) + ", not an object";
    return std::nullopt;
  }
  return FromJson(*json, problems);
}

std::string UserDataJson::Write(const UserDataInfo& record) { return Orvane::JsonText::Dump(ToJson(record)); }
