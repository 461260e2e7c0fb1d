// The device country from the locale environment, asked anew at every call.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "game/consent/Region.h"
#include "game/device/DeviceCountry.h"

namespace {

// Clears the locale variables for a test and puts the process's own back afterwards.
class DeviceCountryTest : public ::testing::Test {
 protected:
  // The order ties each name to its slot in m_saved: the constructor fills the slots in this order
  // and the destructor reads them back by index.
  static constexpr const char* kVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"};

  DeviceCountryTest() {
    for (const char* name : kVariables) {
      const char* value = std::getenv(name);
      // The value is copied before unsetenv, because the pointer from getenv may not survive a
      // change to the environment. An unset variable is kept as nullopt, which differs from one
      // set to an empty string.
      m_saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
      unsetenv(name);
    }
  }
  ~DeviceCountryTest() override {
    for (std::size_t i = 0; i < m_saved.size(); ++i) {
      if (m_saved[i]) {
        setenv(kVariables[i], m_saved[i]->c_str(), 1);
      } else {
        unsetenv(kVariables[i]);
      }
    }
  }

  // Null removes the variable, while "" sets it to an empty value. The table below needs both,
  // since an empty LC_ALL and a missing one are separate cases.
  static void Set(const char* name, const char* value) {
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }

 private:
  std::vector<std::optional<std::string>> m_saved;
};

}  // namespace

TEST_F(DeviceCountryTest, TheMessageLocaleDecidesWithTheUsualPrecedence) {
  struct Case {
    const char* name;
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* language;
    const char* country;
  };
  // The first variable with a non-empty value decides alone, even when it names no country: LC_ALL
  // "C.UTF-8" gives "" although LANG says en_US. LANGUAGE is a colon-separated list, so "fr_CA:en"
  // gives CA.
  const Case cases[] = {
      {"LANG", nullptr, nullptr, "ja_JP.UTF-8", nullptr, "JP"},
      {"LC_MESSAGES over LANG", nullptr, "pt_BR", "en_US.UTF-8", nullptr, "BR"},
      {"LC_ALL over both", "es_MX.UTF-8", "pt_BR", "en_US.UTF-8", nullptr, "MX"},
      {"an empty LC_ALL counts as unset", "", nullptr, "en_US", nullptr, "US"},
      {"modifier", nullptr, nullptr, "de_DE@euro", nullptr, "DE"},
      {"no country", nullptr, nullptr, "ja", nullptr, ""},
      {"the C locale", nullptr, nullptr, "C", nullptr, ""},
      {"C.UTF-8", "C.UTF-8", nullptr, "en_US", nullptr, ""},
      {"the system's list when none is set", nullptr, nullptr, nullptr, "fr_CA:en", "CA"},
      {"nothing at all", nullptr, nullptr, nullptr, nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All four variables are written for each row, so nothing set by the row before can leak into
    // this one.
    Set("LC_ALL", c.lcAll);
    Set("LC_MESSAGES", c.lcMessages);
    Set("LANG", c.lang);
    Set("LANGUAGE", c.language);
    EXPECT_EQ(DeviceCountry::GetCountryCode(), c.country);
  }
}

TEST_F(DeviceCountryTest, EachCallAsksAgain) {
  Set("LANG", "en_US.UTF-8");
  EXPECT_EQ(DeviceCountry::GetCountryCode(), "US");
  Set("LANG", "ja_JP.UTF-8");
  EXPECT_EQ(DeviceCountry::GetCountryCode(), "JP");
  // LANG still says ja_JP here, so GB can come only from LC_ALL being read afresh and taking
  // precedence. A result cached at the first call would already have failed at JP.
  Set("LC_ALL", "en_GB.UTF-8");
  EXPECT_EQ(DeviceCountry::GetCountryCode(), "GB");
}

TEST_F(DeviceCountryTest, ADeviceOutsideTheElevenCountriesHasNoRegion) {
  for (const char* locale : {"de_DE.UTF-8", "en_GB.UTF-8"}) {
    Set("LANG", locale);
    const std::string country = DeviceCountry::GetCountryCode();
    // A non-empty code shows that the country was recognised, so the missing region below comes
    // from the region tables and not from an unreadable locale.
    EXPECT_FALSE(country.empty()) << locale;
    EXPECT_FALSE(Region::IsGDPR(country) || Region::IsCCPA(country) || Region::IsJP(country) ||
                 Region::IsOther(country))
        << locale;
  }
}

TEST(DeviceCountryNameTest, CountryPartOfLocaleNames) {
  struct Case {
    const char* name;
    const char* country;
  };
  // The country follows "_" or "-", and what starts at "." or "@" does not count. The hyphens in
  // ".UTF-8" and in "pt_BR.ISO-8859-1@x" are therefore not taken as separators: the first gives ""
  // and the second BR.
  const Case cases[] = {{"en_US", "US"},
                        {"en_US.UTF-8", "US"},
                        {"sr_RS@latin", "RS"},
                        {"zh-TW", "TW"},
                        {"en", ""},
                        {"", ""},
                        {"C", ""},
                        {"POSIX", ""},
                        {".UTF-8", ""},
                        {"pt_BR.ISO-8859-1@x", "BR"}};
  for (const Case& c : cases) EXPECT_EQ(DeviceCountry::CountryOfLocaleName(c.name), c.country) << c.name;
}
