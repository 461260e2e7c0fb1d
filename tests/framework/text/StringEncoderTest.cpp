/*
 * Checks conversion between UTF-8 text and bytes in five encodings against fixed byte tables. One
 * shared table of cases drives the round-trip and empty-text tests in both directions. Other tests
 * confirm that an unknown encoding or content that does not fit gives no value at all, which is
 * distinct from an empty result.
 */
#include <gmock/gmock.h>

#include <cstdint>
#include <string>
#include <vector>

#include "framework/text/StringEncoder.h"

namespace {

using Orvane::StringEncode;
using Orvane::StringEncoder;
using Bytes = std::vector<std::uint8_t>;

Bytes ToBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

struct EncodingCase {
  StringEncode encode;
  std::string text;
  Bytes bytes;
};

// "スクワッド" is katakana, present in every encoding but ASCII.
const std::vector<EncodingCase>& Cases() {
  // Built on the first call and shared by later ones. The Unicode row holds two-byte units, low
  // byte first: ス is U+30B9 and becomes B9 30, and A becomes 41 00.
  static const std::vector<EncodingCase> cases = {
      {StringEncode::ASCII, "Squad Surge 1.0", ToBytes("Squad Surge 1.0")},
      {StringEncode::UTF8,
       "スクワッド",
       {0xE3, 0x82, 0xB9, 0xE3, 0x82, 0xAF, 0xE3, 0x83, 0xAF, 0xE3, 0x83, 0x83, 0xE3, 0x83, 0x89}},
      {StringEncode::Unicode, "スクA", {0xB9, 0x30, 0xAF, 0x30, 0x41, 0x00}},
      {StringEncode::SJis, "スクワッド", {0x83, 0x58, 0x83, 0x4E, 0x83, 0x8F, 0x83, 0x62, 0x83, 0x68}},
      {StringEncode::EUC, "スクワッド", {0xA5, 0xB9, 0xA5, 0xAF, 0xA5, 0xEF, 0xA5, 0xC3, 0xA5, 0xC9}},
  };
  return cases;
}

TEST(StringEncoderTest, EachEncodingWritesAndReadsItsBytes) {
  for (const EncodingCase& c : Cases()) {
    SCOPED_TRACE(static_cast<int>(c.encode));
    EXPECT_EQ(StringEncoder::ToByteBuffer(c.text, c.encode), c.bytes) << "no byte-order mark, exact bytes";
    EXPECT_EQ(StringEncoder::ToString(c.bytes, c.encode), c.text);
  }
}

TEST(StringEncoderTest, ValuesOutsideTheEnumerationGiveNone) {
  // These numbers name no encoding, and both directions must return nothing instead of falling
  // back to a default.
  for (int value : {-1, 5, 99}) {
    const auto encode = static_cast<StringEncode>(value);
    EXPECT_EQ(StringEncoder::ToByteBuffer("abc", encode), std::nullopt) << value;
    EXPECT_EQ(StringEncoder::ToString(ToBytes("abc"), encode), std::nullopt) << value;
  }
}

TEST(StringEncoderTest, TextOrBytesTheEncodingCannotHoldGiveNone) {
  EXPECT_EQ(StringEncoder::ToByteBuffer("日本", StringEncode::ASCII), std::nullopt);
  // The input is validated even when the target is UTF-8 as well, so bad bytes are not passed
  // through.
  EXPECT_EQ(StringEncoder::ToByteBuffer("\xff\xfe", StringEncode::UTF8), std::nullopt) << "not UTF-8 input";
  // E3 82 are the first two bytes of a three-byte character. Further down, 0x80 lies above the
  // 7-bit ASCII range, and a single byte is half a two-byte unit.
  EXPECT_EQ(StringEncoder::ToString(Bytes{0xE3, 0x82}, StringEncode::UTF8), std::nullopt) << "cut character";
  EXPECT_EQ(StringEncoder::ToString(Bytes{0x80}, StringEncode::ASCII), std::nullopt);
  EXPECT_EQ(StringEncoder::ToString(Bytes{0x41}, StringEncode::Unicode), std::nullopt) << "odd length";
}

TEST(StringEncoderTest, EmptyTextIsEmptyBytes) {
  for (const EncodingCase& c : Cases()) {
    // Bytes{} is a present but empty value, so this fails if empty text is treated as an error and
    // gives nullopt.
    EXPECT_EQ(StringEncoder::ToByteBuffer("", c.encode), Bytes{});
    EXPECT_EQ(StringEncoder::ToString(Bytes{}, c.encode), "");
  }
}

}  // namespace
