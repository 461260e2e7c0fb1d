/*
 * Checks the JSON helper's limits, error texts, output format and integer conversion, then the
 * wrapper that reads and writes a list under one fixed key. Parsing reports failure through an
 * empty optional and an error string, so the tests look at both. The list tests feed the parsed
 * value to the wrapper, which hands each array element to the element type's FromJson and passes
 * its error on.
 */
#include <gmock/gmock.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "framework/text/JsonText.h"
#include "framework/text/ListSerialization.h"

namespace {

using Json = nlohmann::ordered_json;
using Orvane::JsonText;
using ::testing::HasSubstr;

// Nested(3) gives "[[[]]]", so the argument is exactly the depth of the brackets.
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(JsonTextTest, NestingUpToTheLimitParsesAndDeeperIsRefusedBeforeParsing) {
  std::string error;
  // The limit itself is allowed: 32 levels parse and 33 do not.
  EXPECT_TRUE(JsonText::Parse(Nested(JsonText::kMaxDepth), error)) << error;
  EXPECT_FALSE(JsonText::Parse(Nested(JsonText::kMaxDepth + 1), error));
  EXPECT_EQ(error, "the values are nested deeper than 32 levels");
  // A hostile depth far beyond what the recursive parser survives is refused just the same.
  EXPECT_FALSE(JsonText::Parse(std::string(200000, '['), error));
  EXPECT_EQ(error, "the values are nested deeper than 32 levels");
  // Brackets inside strings, escaped quotes included, do not count.
  const std::string inString = "{\"k\": \"\\\"" + std::string(100, '[') + "\"}";
  EXPECT_TRUE(JsonText::Parse(inString, error)) << error;
}

TEST(JsonTextTest, TextOverTheSizeLimitIsRefused) {
  std::string error;
  // The two quotes make this kMaxBytes + 2 bytes. It is otherwise a valid JSON string, so its size
  // is the sole ground for refusal.
  const std::string big = "\"" + std::string(JsonText::kMaxBytes, 'a') + "\"";
  EXPECT_FALSE(JsonText::Parse(big, error));
  EXPECT_THAT(error, HasSubstr("over the 1048576 byte limit"));
}

TEST(JsonTextTest, BadTextGivesTheParsersReasonAndNeverThrows) {
  // The cases cover empty text, cut-off input, a missing value, a trailing comma, text after the
  // end, a byte that is not UTF-8 and an incomplete literal. An exception escaping Parse would
  // fail the test too.
  for (std::string_view text : {"", "{", "{\"a\": }", "[1, 2,]", "{\"a\": 1} trailing", "\"\xff\"", "nul"}) {
    std::string error;
    EXPECT_FALSE(JsonText::Parse(text, error)) << text;
    EXPECT_THAT(error, HasSubstr("parse error")) << text;
  }
}

TEST(JsonTextTest, ByteOrderMarkIsSkippedAndKeyOrderKept) {
  std::string error;
  std::optional<Json> value = JsonText::Parse("\xEF\xBB\xBF{\"z\": 1, \"a\": 2}", error);
  ASSERT_TRUE(value) << error;
  // A map sorted by key would put "a" first; getting "z" proves that the order of the text
  // survives.
  EXPECT_EQ(value->begin().key(), "z");
}

TEST(JsonTextTest, DumpIndentsWithFourSpacesInInsertionOrder) {
  Json value = Json::object();
  value["second"] = 2;
  value["first"] = Json::array({true, "日本"});
  EXPECT_EQ(JsonText::Dump(value),
            "{\n    \"second\": 2,\n    \"first\": [\n        true,\n        \"日本\"\n    ]\n}");
  // By default the library's dump throws on a byte that is not UTF-8. Here the lone 0xFF comes out
  // as EF BF BD, the UTF-8 form of the replacement character U+FFFD.
  EXPECT_EQ(JsonText::Dump(Json("bad \xff byte")), "\"bad \xEF\xBF\xBD byte\"") << "replaced, not thrown";
}

TEST(JsonTextTest, ToInt32AcceptsOnlyIntegersInRange) {
  struct Case {
    Json value;
    std::optional<std::int32_t> expected;
  };
  // The limits of the 32-bit range pass, and the values one step beyond, 2147483648 and
  // -2147483649, do not. The largest unsigned 64-bit value would turn into -1 if it were simply
  // narrowed. 1.0, "1" and true are refused by their JSON type, however close they look to an
  // integer.
  const Case cases[] = {
      {Json(0), 0},
      {Json(-1), -1},
      {Json(std::numeric_limits<std::int32_t>::max()), std::numeric_limits<std::int32_t>::max()},
      {Json(std::numeric_limits<std::int32_t>::min()), std::numeric_limits<std::int32_t>::min()},
      {Json(std::int64_t{1} << 31), std::nullopt},
      {Json(-(std::int64_t{1} << 31) - 1), std::nullopt},
      {Json(std::uint64_t{18446744073709551615u}), std::nullopt},
      {Json(1.0), std::nullopt},
      {Json("1"), std::nullopt},
      {Json(true), std::nullopt},
      {Json(nullptr), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(JsonText::ToInt32(c.value), c.expected) << c.value.dump();
}

// A minimal element type for the list wrapper.
struct Item {
  int value = 0;
  // The path comes from the wrapper, for example _SerializeList[1], and starts the message so that
  // a fault can be traced to its element.
  static std::optional<Item> FromJson(const Json& json, const std::string& path, std::string& error) {
    if (!json.is_number_integer()) {
      error = path + " is not an integer";
      return std::nullopt;
    }
    return Item{json.get<int>()};
  }
  Json ToJson() const { return value; }
};

TEST(ListSerializationTest, ReadsTheListInOrderAndWritesItBack) {
  std::string error;
  std::optional<Json> json = JsonText::Parse(R"({"other": 1, "_SerializeList": [3, 1, 2]})", error);
  ASSERT_TRUE(json) << error;
  auto list = Orvane::ListSerialization<Item>::FromJson(*json, error);
  ASSERT_TRUE(list) << error;
  ASSERT_EQ(list->ToList().size(), 3u);
  EXPECT_EQ(list->ToList()[0].value, 3);
  EXPECT_EQ(list->ToList()[2].value, 2);
  // The key "other" is read past without an error and is absent from the output, so a read
  // followed by a write drops it.
  EXPECT_EQ(list->ToJson().dump(), R"({"_SerializeList":[3,1,2]})") << "unknown keys are not kept";
}

TEST(ListSerializationTest, ConstructorTakesTheListOverWithoutCopying) {
  std::vector<Item> items{{1}, {2}};
  // Moving a vector hands over its buffer, so an unchanged data pointer proves that no element was
  // copied.
  const Item* storage = items.data();
  Orvane::ListSerialization<Item> list(std::move(items));
  EXPECT_EQ(list.ToList().data(), storage);
  list.ToList().push_back({3});
  EXPECT_EQ(list.ToList().size(), 3u) << "ToList is the stored list itself";
}

TEST(ListSerializationTest, MalformedTablesNameTheirFault) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Each text is valid JSON, so Parse succeeds and the error comes from the wrapper's checks. In
  // the last case the index counts from zero: 1 is accepted and "x" fails as element 1.
  const Case cases[] = {
      {"[1, 2]", "the top level is an array, not an object"},
      {"{}", "\"_SerializeList\" is missing"},
      {R"({"_SerializeList": {"a": 1}})", "\"_SerializeList\" is an object, not an array"},
      {R"({"_SerializeList": [1, "x"]})", "_SerializeList[1] is not an integer"},
  };
  for (const Case& c : cases) {
    std::string error;
    std::optional<Json> json = JsonText::Parse(c.text, error);
    ASSERT_TRUE(json) << c.text;
    EXPECT_FALSE(Orvane::ListSerialization<Item>::FromJson(*json, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

}  // namespace
