/*
 * Checks EncodeText, which turns UTF-8 into a chosen encoding, and DecodeText, which turns such
 * bytes back into UTF-8. Both return an optional, and the tests rely on the difference between an
 * empty string, which is a success, and nullopt, which is a failure. Fixed byte tables pin the
 * exact output, round trips cover longer text, and the last tests feed in text or bytes that have
 * no valid conversion. The encoding's name is added to the trace so that a failing row can be told
 * apart.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/platform/TextEncoding.h"

namespace engine {
namespace {

using Kind = TextEncodingKind;

// One row of the table: the text and its exact encoded form. The bytes are a std::string because
// UTF-16 output can contain zero bytes, which would end a C string early.
struct KnownBytes {
  Kind kind;
  const char* utf8;
  std::string bytes;
};

TEST(TextEncoding, EncodesToTheKnownBytesAndDecodesBack) {
  // UTF-16LE puts the low byte first, so テ (U+30C6) becomes C6 30. That row passes its length, 3 *
  // 2 + 2 = 8, because the last byte is zero and would otherwise be dropped.
  const KnownBytes cases[] = {
      {Kind::ASCII, "Squad Surge 1.0", "Squad Surge 1.0"},
      {Kind::UTF8, "テスト", "\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88"},
      {Kind::UTF16LE, "テストA", std::string("\xC6\x30\xB9\x30\xC8\x30\x41\x00", 8)},
      {Kind::ShiftJIS, "テストA", "\x83\x65\x83\x58\x83\x67\x41"},
      {Kind::EUCJP, "テストA", "\xA5\xC6\xA5\xB9\xA5\xC8\x41"},
  };
  for (const KnownBytes& c : cases) {
    SCOPED_TRACE(TextEncodingName(c.kind));
    EXPECT_EQ(EncodeText(c.utf8, c.kind), c.bytes);
    EXPECT_EQ(DecodeText(c.bytes, c.kind), std::string(c.utf8));
  }
}

TEST(TextEncoding, JapaneseTextRoundTripsThroughEveryJapaneseCapableEncoding) {
  const std::string text = "ゲーム開始！　スコア：１２３点、漢字とカタカナ。";
  for (Kind kind : {Kind::UTF8, Kind::UTF16LE, Kind::ShiftJIS, Kind::EUCJP}) {
    SCOPED_TRACE(TextEncodingName(kind));
    const std::optional<std::string> bytes = EncodeText(text, kind);
    ASSERT_TRUE(bytes.has_value());
    // Encoding to UTF-8 leaves the text as it is. For the others a difference is required, or a
    // converter that merely copied its input would pass the round trip.
    if (kind != Kind::UTF8) {
      EXPECT_NE(*bytes, text);
    }
    EXPECT_EQ(DecodeText(*bytes, kind), text);
  }
}

TEST(TextEncoding, LongTextConvertsWhole) {
  // Far more than the first output guess, so the conversion has to grow its buffer several times.
  std::string text;
  // Each turn adds two 3-byte characters and one letter, so the text reaches 20000 * 7 = 140000
  // bytes, or 120000 bytes as UTF-16LE.
  for (int i = 0; i < 20000; ++i) {
    text += "隊員";
    text += static_cast<char>('a' + i % 26);
  }
  for (Kind kind : {Kind::UTF16LE, Kind::ShiftJIS, Kind::EUCJP}) {
    SCOPED_TRACE(TextEncodingName(kind));
    const std::optional<std::string> bytes = EncodeText(text, kind);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(DecodeText(*bytes, kind), text);
  }
}

TEST(TextEncoding, EmptyTextIsEmptyNotAFailure) {
  for (Kind kind : {Kind::ASCII, Kind::UTF8, Kind::UTF16LE, Kind::ShiftJIS, Kind::EUCJP}) {
    SCOPED_TRACE(TextEncodingName(kind));
    // Comparing with std::string() requires an optional that holds an empty string; nullopt would
    // not be equal to it.
    EXPECT_EQ(EncodeText("", kind), std::string());
    EXPECT_EQ(DecodeText("", kind), std::string());
  }
}

TEST(TextEncoding, CharactersTheEncodingCannotHoldFailWhole) {
  const struct {
    Kind kind;
    const char* utf8;
  } cases[] = {
      {Kind::ASCII, "score: 100 点"}, {Kind::ASCII, "café"},     {Kind::ShiftJIS, "絵文字 😀"},
      {Kind::ShiftJIS, "한국어"},     {Kind::EUCJP, "絵文字 😀"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(TextEncodingName(c.kind)) + ": " + c.utf8);
    // One character that does not fit makes the whole call fail: the ASCII part of "café" is not
    // returned, and nothing is replaced by a question mark.
    EXPECT_EQ(EncodeText(c.utf8, c.kind), std::nullopt);
  }
}

TEST(TextEncoding, InvalidUtf8InputFailsForEveryTarget) {
  // In order: a byte that never occurs in UTF-8, a 3-byte character missing its last byte, an
  // overlong form of "/", and an encoded surrogate. UTF-8 is among the targets too, so even that
  // conversion has to validate its input.
  const std::string invalid[] = {"abc\xFF", "\xE3\x83", "\xC0\xAF", "\xED\xA0\x80"};
  for (Kind kind : {Kind::ASCII, Kind::UTF8, Kind::UTF16LE, Kind::ShiftJIS, Kind::EUCJP}) {
    for (const std::string& text : invalid) {
      SCOPED_TRACE(TextEncodingName(kind));
      EXPECT_EQ(EncodeText(text, kind), std::nullopt);
    }
  }
}

TEST(TextEncoding, InvalidBytesFailToDecode) {
  // The rows cover a byte above 7F in ASCII, broken UTF-8, an odd number of UTF-16 bytes, a high
  // surrogate followed by a plain "A", and double-byte characters with a missing or impossible
  // second byte. The UTF-16 literals are split so that the hex escape does not swallow the letter
  // after it.
  const struct {
    Kind kind;
    std::string bytes;
  } cases[] = {
      {Kind::ASCII, "ok\x80"},
      {Kind::UTF8, "\xFF\xFE"},
      {Kind::UTF8, "truncated \xE3\x83"},
      {Kind::UTF16LE, std::string("A\x00"
                                  "B",
                                  3)},
      {Kind::UTF16LE, std::string("\x00\xD8"
                                  "A\x00",
                                  4)},
      {Kind::ShiftJIS, "\x83"},
      {Kind::ShiftJIS, "\x81\x20"},
      {Kind::EUCJP, "\xA5"},
      {Kind::EUCJP, "\xA5\x41"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(TextEncodingName(c.kind));
    EXPECT_EQ(DecodeText(c.bytes, c.kind), std::nullopt);
  }
}

}  // namespace
}  // namespace engine
