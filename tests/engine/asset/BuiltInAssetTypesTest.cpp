// The built-in types: TextAsset keeps bytes as they are; JsonAsset parses within caps, never throwing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AssetTestSupport.h"
#include "engine/asset/JsonAsset.h"
#include "engine/asset/TextAsset.h"

namespace engine::assettest {
namespace {

// The brackets balance at every depth, so a refusal can only come from the nesting: depth 2 gives
// "[[]]".
std::string NestedArrays(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Depth 2 gives {"a":{"a":1}}. The innermost value is a plain number, which must not count as a
// level, or the 64-object case would be refused.
std::string NestedObjects(std::size_t depth) {
  std::string text;
  for (std::size_t i = 0; i < depth; ++i) {
    text += "{\"a\":";
  }
  text += "1";
  text += std::string(depth, '}');
  return text;
}

TEST(JsonAssetDecodeTest, NestingIsCappedAt64LevelsCountingOnlyRealBrackets) {
  struct Case {
    std::string name;
    std::string text;
    bool accepted;
  };
  const std::vector<Case> cases = {
      {"64 arrays", NestedArrays(64), true},
      {"65 arrays", NestedArrays(65), false},
      {"100 arrays", NestedArrays(100), false},
      {"64 objects", NestedObjects(64), true},
      {"65 objects", NestedObjects(65), false},
      {"unclosed 100 arrays", std::string(100, '['), false},
      {"brackets in a string", "[\"" + std::string(100, '[') + "\"]", true},
      {"escaped quote keeps the string open",
       R"(["\"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["])", true},
  };
  // The loop asks only that a refusal names the key, because the unclosed case is bad JSON as well
  // as too deep and may fail for either reason.
  for (const Case& c : cases) {
    std::string error;
    std::shared_ptr<const JsonAsset> asset = DecodeJsonAsset(c.text, "GameData/deep.json", error);
    EXPECT_EQ(asset != nullptr, c.accepted) << c.name << ": " << error;
    if (!c.accepted) {
      EXPECT_NE(error.find("'GameData/deep.json'"), std::string::npos) << c.name << ": " << error;
    }
  }
  // With balanced input the depth is the only thing wrong, so here the wording of the reason can
  // be pinned too.
  std::string error;
  EXPECT_EQ(DecodeJsonAsset(NestedArrays(100), "GameData/deep.json", error), nullptr);
  EXPECT_NE(error.find("deeper than 64"), std::string::npos) << error;
}

TEST(JsonAssetDecodeTest, InvalidJsonFailsWithTheKeyAndTheParserReason) {
  // Each text breaks a different rule: no value at all, an unclosed object, a trailing comma, a
  // cut literal, text after the value, a missing colon, and a string with invalid UTF-8, where
  // 0xC3 opens a two-byte sequence that 0x28 cannot continue.
  for (const std::string text : {"", "{", "[1,]", "nul", "{} trailing", "{\"a\" 1}", "[\"\xC3\x28\"]"}) {
    std::string error;
    std::shared_ptr<const JsonAsset> asset;
    ASSERT_NO_THROW(asset = DecodeJsonAsset(text, "GameData/broken.json", error)) << text;
    EXPECT_EQ(asset, nullptr) << text;
    EXPECT_NE(error.find("'GameData/broken.json'"), std::string::npos) << text << ": " << error;
    EXPECT_NE(error.find("parse error"), std::string::npos) << text << ": " << error;
  }
}

TEST(JsonAssetDecodeTest, SizeIsCappedAt8MiB) {
  std::string error;
  // Two brackets and kMaxBytes - 2 spaces make exactly kMaxBytes, which is still accepted.
  // Whitespace is legal inside an array, so only the size is under test.
  const std::string atLimit = "[" + std::string(JsonAsset::kMaxBytes - 2, ' ') + "]";
  std::shared_ptr<const JsonAsset> asset = DecodeJsonAsset(atLimit, "big.json", error);
  ASSERT_NE(asset, nullptr) << error;
  EXPECT_TRUE(asset->value.is_array());

  // One more space makes kMaxBytes + 1 bytes, the smallest input that must be refused.
  const std::string overLimit = "[" + std::string(JsonAsset::kMaxBytes - 1, ' ') + "]";
  EXPECT_EQ(DecodeJsonAsset(overLimit, "big.json", error), nullptr);
  EXPECT_NE(error.find("'big.json'"), std::string::npos) << error;
  EXPECT_NE(error.find("too large"), std::string::npos) << error;
}

using BuiltInAssetTypesTest = AssetLoaderTest;

TEST_F(BuiltInAssetTypesTest, DeeplyNestedJsonFileFailsCleanlyThroughTheLoader) {
  m_packaged.Write("GameData/deep.json", NestedArrays(100));
  m_packaged.Write("GameData/fine.json", R"({"mapId": [0, 1, 2]})");
  AssetRequest<JsonAsset> deep = m_loader.LoadAsync<JsonAsset>("GameData/deep.json");
  AssetRequest<JsonAsset> fine = m_loader.LoadAsync<JsonAsset>("GameData/fine.json");
  // One Pump has to settle both requests, and the failure of the first must not keep the second
  // from succeeding.
  m_loader.Pump();
  EXPECT_EQ(deep.Status(), AssetStatus::Failed);
  EXPECT_EQ(deep.Result(), nullptr);
  EXPECT_NE(deep.Error().find("'GameData/deep.json'"), std::string::npos) << deep.Error();
  EXPECT_NE(deep.Error().find("deeper than 64"), std::string::npos) << deep.Error();
  // ASSERT rather than EXPECT, since the next line dereferences the result, which is null after a
  // failure.
  ASSERT_EQ(fine.Status(), AssetStatus::Succeeded) << fine.Error();
  EXPECT_EQ(fine.Result()->value.at("mapId").at(2), 2);
}

TEST_F(BuiltInAssetTypesTest, TextAssetKeepsTheBytesAsTheyAre) {
  static constexpr char kRaw[] = "line one\r\nline\0two\n\xE3\x81\x82";  // CRLF, a NUL, UTF-8
  // The explicit length carries the text past its embedded NUL, where the plain const char*
  // constructor would stop after "line". The - 1 drops the terminator the compiler adds, leaving
  // 22 bytes.
  const std::string bytes(kRaw, sizeof kRaw - 1);
  m_packaged.Write("Text/raw.txt", bytes);
  m_packaged.Write("Text/empty.txt", "");
  AssetRequest<TextAsset> raw = m_loader.LoadNow<TextAsset>("Text/raw.txt");
  AssetRequest<TextAsset> empty = m_loader.LoadNow<TextAsset>("Text/empty.txt");
  ASSERT_EQ(raw.Status(), AssetStatus::Succeeded) << raw.Error();
  EXPECT_EQ(raw.Result()->text, bytes);
  // A file of zero bytes is a valid asset with empty text, not a failed load.
  ASSERT_EQ(empty.Status(), AssetStatus::Succeeded) << empty.Error();
  EXPECT_TRUE(empty.Result()->text.empty());
}

}  // namespace
}  // namespace engine::assettest
