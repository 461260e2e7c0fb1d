#include "game/device/DeviceCountry.h"

#include <SDL2/SDL_locale.h>
#include <SDL2/SDL_stdinc.h>

#include <cstdlib>

namespace {

// The locale the system asks for first.
std::string CountryFromSdl() {
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (!locales) return {};
  std::string country;
  if (locales[0].language && locales[0].country) country = locales[0].country;
  SDL_free(locales);
  return country;
}

#if !defined(__ANDROID__) && !defined(_WIN32) && !defined(__APPLE__)
// On a desktop the message locale decides, with the usual precedence. SDL itself reads only LANG
// and LANGUAGE there, so LC_ALL and LC_MESSAGES are looked at first.
const char* DesktopLocaleName() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return value;
  }
  return nullptr;
}
#endif

}  // namespace

std::string DeviceCountry::GetCountryCode() {
#if !defined(__ANDROID__) && !defined(_WIN32) && !defined(__APPLE__)
  if (const char* name = DesktopLocaleName()) return CountryOfLocaleName(name);
#endif
  return CountryFromSdl();
}

std::string DeviceCountry::CountryOfLocaleName(std::string_view localeName) {
  const std::size_t end = localeName.find_first_of(".@");
  const std::string_view base = localeName.substr(0, end);
  const std::size_t separator = base.find_first_of("_-");
  if (separator == std::string_view::npos) return {};
  return std::string(base.substr(separator + 1));
}
