/*
 * Feeds broken scene text to the scene builder and checks how far the damage spreads and what the
 * log says. One table holds faults inside a single object, after which loading goes on; the other
 * holds faults of the whole file, after which nothing is built. The text is built into the
 * fixture's empty active scene and judged by the return value, the objects found there and the
 * recorded error lines. Two further tests pin the number of errors for one file and the exact
 * nesting limit. Errors are matched by fragments of their wording, so rewording a message means
 * changing it here too.
 */
#include <gmock/gmock.h>

#include <cctype>

#include "SceneFixture.h"
#include "engine/scene/SceneParser.h"

using scenetest::Gadget;

namespace {

// Adds nothing to the fixture; it gives the plain tests their suite name and the two parameterised
// suites a common base.
class SceneErrorTest : public SceneFixture {};

// Problems inside objects: each is logged with the file and the object path, only the faulty
// part is skipped, and a healthy object after it still loads.
struct ObjectCase {
  // Becomes part of the test's name once the generator below has replaced special characters with
  // underscores, so two rows must not end up with the same result.
  const char* name;
  // JSON pasted into the "children" list of "Level". It may hold several entries: in {"name":
  // "Fine"}, 42 the number is child 1, which the log then calls "Level/#1".
  const char* object;
  // Fragments that must all stand in one error line, together with the file name that the test
  // adds itself.
  std::vector<std::string> logged;
  // False for rows where "count" itself is the faulty value, or where no Gadget can exist under
  // that path.
  bool keepsHealthyField = true;  // "Level/Bad" keeps a Gadget whose "count" of 2 was set
};

// Every row runs on a fresh fixture, so errors or objects left by one row cannot satisfy the
// checks of another.
class ObjectErrorTest : public SceneErrorTest, public ::testing::WithParamInterface<ObjectCase> {};

TEST_P(ObjectErrorTest, IsLoggedWithFileAndPathAndTheRestLoads) {
  const ObjectCase& c = GetParam();
  // The text after the case's entry closes "Level" and adds a second root, so the loader has to
  // get past the fault to reach "Survivor".
  const std::string text = SceneText(std::string(R"({"name": "Level", "children": [)") + c.object + R"(]},
    {"name": "Survivor", "components": [{"type": "Gadget", "fields": {"label": "alive", "count": 9}}]})");
  // A fault inside an object does not fail the build, so true is expected even though errors are
  // logged.
  ASSERT_TRUE(Build(text, "Maps/Broken.scene"));
  // The views point into the parameter's own strings, which outlive the test body; fragments made
  // from temporaries would dangle.
  std::vector<std::string_view> fragments{"Maps/Broken.scene"};
  for (const std::string& fragment : c.logged) fragments.push_back(fragment);
  EXPECT_TRUE(Logged(fragments)) << c.name;
  const Gadget* survivor = FindComponent<Gadget>("Survivor");
  // Asserted rather than expected, because the next lines dereference the pointer.
  ASSERT_NE(survivor, nullptr) << c.name;
  EXPECT_EQ(survivor->label(), "alive");
  EXPECT_EQ(survivor->count(), 9);
  // The faulty object itself is kept with its healthy parts.
  if (c.keepsHealthyField) {
    // In the "unknown field" row the 2 follows the misspelt field in the same Gadget, and in
    // "unknown type" it sits in the next component. Finding it shows that neither the remaining
    // fields nor the remaining components were dropped.
    const Gadget* gadget = FindComponent<Gadget>("Level/Bad");
    ASSERT_NE(gadget, nullptr) << c.name;
    EXPECT_EQ(gadget->count(), 2) << c.name;
  }
}

// The two rows with a faulty "count" separate type from range: 2.5 is refused as not whole, while
// 10000000000 is whole but above 2147483647, the largest 32-bit int. Components and list elements
// are numbered from 0, so the 3 in ["Calm", 3] is element 1.
INSTANTIATE_TEST_SUITE_P(
    Table, ObjectErrorTest,
    ::testing::Values(
        ObjectCase{
            "unknown type",
            R"({"name": "Bad", "components": [{"type": "Nope"}, {"type": "Gadget", "fields": {"count": 2}}]})",
            {"object \"Level/Bad\"", "unknown component type \"Nope\""}},
        ObjectCase{
            "component without type",
            R"({"name": "Bad", "components": [{"fields": {}}, {"type": "Gadget", "fields": {"count": 2}}]})",
            {"object \"Level/Bad\"", "component #0 has no \"type\""}},
        ObjectCase{
            "unknown field",
            R"({"name": "Bad", "components": [{"type": "Gadget", "fields": {"cuont": 1, "count": 2}}]})",
            {"object \"Level/Bad\"", "component \"Gadget\"", "unknown field \"cuont\"", "count"}},
        ObjectCase{
            "wrong value type",
            R"({"name": "Bad", "components": [{"type": "Gadget", "fields": {"label": 5, "count": 2}}]})",
            {"object \"Level/Bad\"", "field \"label\"", "expected a string, got a whole number"}},
        ObjectCase{
            "fraction for an int",
            R"({"name": "Bad", "components": [{"type": "Gadget", "fields": {"flag": 1, "count": 2.5}}]})",
            {"object \"Level/Bad\"", "field \"count\"", "expected a whole number, got a number"},
            false},
        ObjectCase{"int out of range",
                   R"({"name": "Bad", "components": [{"type": "Gadget", "fields": {"count": 10000000000}}]})",
                   {"object \"Level/Bad\"", "field \"count\"", "too large for an int"},
                   false},
        ObjectCase{
            "bad enum name",
            R"({"name": "Bad", "components": [{"type": "Gadget", "fields": {"mood": "Furious", "count": 2}}]})",
            {"object \"Level/Bad\"", "unknown enum name \"Furious\" for Mood (one of Calm, Angry, Sleepy)"}},
        ObjectCase{
            "bad enum in a list",
            R"({"name": "Bad", "components": [{"type": "Gadget", "fields": {"moods": ["Calm", 3], "count": 2}}]})",
            {"object \"Level/Bad\"", "field \"moods\"", "element 1"}},
        ObjectCase{
            "colour in 0..255",
            R"({"name": "Bad", "components": [{"type": "Gadget", "fields": {"tint": [255, 0, 0, 255], "count": 2}}]})",
            {"object \"Level/Bad\"", "field \"tint\"", "0..1"}},
        ObjectCase{
            "bad hex colour",
            R"({"name": "Bad", "components": [{"type": "Gadget", "fields": {"tint": "#GG0000", "count": 2}}]})",
            {"object \"Level/Bad\"", "field \"tint\"", "not a hexadecimal colour"}},
        ObjectCase{
            "short vector",
            R"({"name": "Bad", "components": [{"type": "Gadget", "fields": {"offset": [1, 2], "count": 2}}]})",
            {"object \"Level/Bad\"", "field \"offset\"", "an array of 3 numbers, got an array of 2 values"}},
        ObjectCase{
            "bad placement",
            R"({"name": "Bad", "position": "here", "components": [{"type": "Gadget", "fields": {"count": 2}}]})",
            {"object \"Level/Bad\"", "\"position\"", "got a string"}},
        ObjectCase{
            "misspelt key",
            R"({"name": "Bad", "positon": [1, 2, 3], "components": [{"type": "Gadget", "fields": {"count": 2}}]})",
            {"object \"Level/Bad\"", "unknown key \"positon\""}},
        ObjectCase{
            "component on an object reference",
            R"({"name": "Bad", "components": [{"type": "Gadget", "fields": {"target": {"ref": "Survivor", "component": "Gadget"}, "count": 2}}]})",
            {"object \"Level/Bad\"", "field \"target\"", "\"component\" does not apply"}},
        ObjectCase{
            "malformed path",
            R"({"name": "Bad", "components": [{"type": "Gadget", "fields": {"target": {"ref": "Level//Bad"}, "count": 2}}]})",
            {"object \"Level/Bad\"", "field \"target\"", "object path"}},
        ObjectCase{
            "bad prefab key",
            R"({"name": "Bad", "components": [{"type": "Gadget", "fields": {"spawn": {"prefab": "../secret.prefab"}, "count": 2}}]})",
            {"object \"Level/Bad\"", "field \"spawn\"", "bad prefab key"}},
        ObjectCase{"entry that is not an object",
                   R"({"name": "Fine"}, 42)",
                   {"object \"Level/#1\"", "must be a JSON object"},
                   false},
        ObjectCase{"components not a list",
                   R"({"name": "Bad", "components": {"type": "Gadget"}})",
                   {"object \"Level/Bad\"", "\"components\" must be a list"},
                   false}),
    [](const ::testing::TestParamInfo<ObjectCase>& info) {
      // GoogleTest accepts letters, digits and underscores here, so "colour in 0..255" becomes
      // "colour_in_0__255".
      std::string name;
      // The cast to unsigned char is needed because std::isalnum is undefined for negative values
      // other than EOF, which a plain char can hold.
      for (char c : std::string(info.param.name))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

// Problems with the file as a whole: nothing is built and the error names the file.
struct FileCase {
  const char* name;
  // The complete file text, held as a string because some rows assemble it at run time.
  std::string text;
  // A single fragment, expected in the same error line as the file name.
  const char* logged;
};

// Nested(3) gives "[[[]]]": balanced JSON whose depth equals the argument.
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

class FileErrorTest : public SceneErrorTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(FileErrorTest, YieldsAnEmptySceneAndAnErrorNamingTheFile) {
  const FileCase& c = GetParam();
  EXPECT_FALSE(Build(c.text, "Maps/Hostile.scene")) << c.name;
  // The "Main" scene starts without objects, so zero means nothing was added, not even an object
  // standing before the fault.
  EXPECT_EQ(RootCount(), 0u) << c.name;
  EXPECT_TRUE(Logged({"Maps/Hostile.scene", c.logged})) << c.name;
}

// Stands in front of the deeply nested object in one row, so a root count of zero proves that the
// healthy part was held back as well.
const std::string kGoodObject = R"({"name": "Present", "components": [{"type": "Gadget"}]})";

// Some rows also fix which problem is reported first. 1000 bare arrays are not a JSON object
// either, yet the nesting error is the one expected. In the last row the name alone has 8 * 1024 *
// 1024 = 8388608 characters, and the text around it takes the file past 8 MiB.
INSTANTIATE_TEST_SUITE_P(
    Table, FileErrorTest,
    ::testing::Values(
        FileCase{"bad JSON", R"({"format": "squadsurge-scene", "version": 1, "objects": [{"name": "A",]})",
                 "not valid JSON"},
        FileCase{"empty file", "", "not valid JSON"},
        FileCase{"not an object", "[1, 2, 3]", "must hold one JSON object"},
        FileCase{"wrong format tag", R"({"format": "other-scene", "version": 1, "objects": []})",
                 "the format is \"other-scene\", expected \"squadsurge-scene\""},
        FileCase{"missing format tag", R"({"version": 1, "objects": []})",
                 "\"format\" must be \"squadsurge-scene\""},
        FileCase{"a prefab read as a scene",
                 R"({"format": "squadsurge-prefab", "version": 1, "objects": []})",
                 "expected \"squadsurge-scene\""},
        FileCase{"newer version", R"({"format": "squadsurge-scene", "version": 2, "objects": []})",
                 "unsupported version 2"},
        FileCase{"missing version", R"({"format": "squadsurge-scene", "objects": []})",
                 "\"version\" must be the number 1"},
        FileCase{"objects not a list", R"({"format": "squadsurge-scene", "version": 1, "objects": {}})",
                 "\"objects\" must be a list"},
        FileCase{"1000 nested arrays in a field",
                 SceneText(kGoodObject +
                           R"(, {"name": "Deep", "components": [{"type": "Gadget", "fields": {"weights": )" +
                           Nested(1000) + "}}]}"),
                 "nests deeper than 128 levels"},
        FileCase{"1000 nested arrays alone", Nested(1000), "nests deeper than 128 levels"},
        FileCase{"over 8 MiB", SceneText(R"({"name": ")" + std::string(8 * 1024 * 1024, 'x') + R"("})"),
                 "too large"}),
    [](const ::testing::TestParamInfo<FileCase>& info) {
      // Same mapping as for the object table: "over 8 MiB" becomes "over_8_MiB".
      std::string name;
      for (char c : std::string(info.param.name))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

TEST_F(SceneErrorTest, EveryProblemOfAFileIsReportedInOneRun) {
  ASSERT_TRUE(Build(SceneText(R"(
    {"name": "A", "components": [{"type": "Nope"}]},
    {"name": "B", "components": [{"type": "Gadget", "fields": {"count": "x", "mood": "Sad", "tint": 3}}]},
    {"name": "C", "components": [{"type": "Gadget", "fields": {"target": {"ref": "Missing"}}}]}
  )")));
  // A gives one error (the type), B three ("count", "mood" and "tint") and C one (the unresolved
  // reference): 1 + 3 + 1 = 5. The exact count also catches a problem reported twice.
  EXPECT_EQ(Errors().size(), 5u) << testing::PrintToString(Errors());
  EXPECT_EQ(RootCount(), 3u);
}

TEST_F(SceneErrorTest, NestingUpToTheCapIsReadAndOneLevelMoreIsRefused) {
  // The file itself takes 6 levels down to a field's value (file, objects, object, components,
  // component, fields).
  auto withField = [](int arrays) {
    return SceneText(R"({"name": "Deep", "components": [{"type": "Gadget", "fields": {"path": )" +
                     Nested(arrays) + "}}]}");
  };
  // With 122 arrays the depth is 6 + 122 = 128, exactly the cap, so the file is read. The arrays
  // are still a wrong value for the field, but that is a fault inside an object and leaves the
  // build successful.
  EXPECT_TRUE(Build(withField(122), "AtCap.scene"));
  EXPECT_TRUE(Logged({"AtCap.scene", "\"Deep\"", "field \"path\""})) << "read, and the wrong value reported";
  EXPECT_NE(Find("Deep"), nullptr);
  // One more array makes 129. "Deep" from the first build is still in the scene, so looking for it
  // would prove nothing here; the return value and the log decide.
  EXPECT_FALSE(Build(withField(123), "OverCap.scene"));
  EXPECT_TRUE(Logged({"OverCap.scene", "nests deeper than 128 levels"}));

  EXPECT_EQ(engine::FindExcessNesting(Nested(128), 128), std::string_view::npos);
  // The result is the zero-based position of the first bracket that is too deep: with 129 opening
  // brackets that is the last one, at index 128.
  EXPECT_EQ(engine::FindExcessNesting(Nested(129), 128), 128u);
  // Brackets inside strings, escaped quotes included, do not count.
  EXPECT_EQ(engine::FindExcessNesting("[\"" + std::string(500, '[') + "\"]", 128), std::string_view::npos);
  // The JSON string starts with an escaped quote. A scan that took it for the end of the string
  // would count the 500 brackets after it and report an excess.
  EXPECT_EQ(engine::FindExcessNesting("[\"\\\"" + std::string(500, '[') + "\"]", 128),
            std::string_view::npos);
}

}  // namespace
