#pragma once

#include <string>
#include <string_view>

// The country of the device's preferred locale: the starting choice of the consent flow.
class DeviceCountry {
 public:
  // The country part of the device's locale as the system reports it (normally a two-letter
  // upper-case code); "" when the locale names no country. Asked anew at every call.
  static std::string GetCountryCode();

  // The country part of a POSIX locale name "ll_CC.codeset@modifier" ("" for "C", "POSIX", "ja").
  static std::string CountryOfLocaleName(std::string_view localeName);
};
