/*
 * Checks how component types, their fields, methods and enums are registered, looked up and
 * refused. A type is described either by its static Describe or by chained calls on what Register
 * returns, and both fill the same kind of descriptor. The tests then read that descriptor, parse
 * single values with it or build a small scene from it. Refusals show up in the log and in later
 * lookups, so tests check both.
 */
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "SceneFixture.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// A concrete framework base that is itself registered, and a game class deriving from it.
class Panel : public engine::Component {
 public:
  // Being a member, this function can name the protected field, which code outside the class could
  // not.
  static void Describe(engine::ComponentType<Panel>& type) { type.Field("title", &Panel::m_title); }
  const std::string& title() const { return m_title; }

 protected:
  std::string m_title;
};

class ResultPanel : public Panel {
 public:
  static void Describe(engine::ComponentType<ResultPanel>& type) {
    // The base comes first, so its fields precede the ones added here: "title", then "stars".
    type.Base<Panel>().Field("stars", &ResultPanel::m_stars);
  }
  // The empty body is enough: overriding the hook is what makes the hook mask of a created
  // instance include Update.
  void Update() override {}
  int stars() const { return m_stars; }

 private:
  int m_stars = 0;
};

// Registered with fluent calls instead of Describe; fields are public members.
struct Plain : engine::Component {
  int hits = 0;
  float weight = 1.0f;
  void Reset() { hits = 0; }
};

enum class Unregistered { A, B };
struct UsesUnregisteredEnum : engine::Component {
  Unregistered value = Unregistered::A;
};

// Keeps the order in which the descriptor lists its fields, so tests can check order as well as
// content.
std::vector<std::string> FieldNames(const engine::ComponentTypeInfo& type) {
  std::vector<std::string> names;
  for (const auto& field : type.Fields()) names.push_back(field->name);
  return names;
}

// Runs one field's parser directly, without a scene or an instance. The parsed value is dropped;
// only success and the error text matter to the callers. The field must exist, since the result of
// FindField is used unchecked.
bool ParseField(const engine::ComponentTypeInfo& type, const std::string& field, const nlohmann::json& value,
                const engine::ComponentRegistry& registry, std::string& error) {
  std::any stored;
  return type.FindField(field)->parse(value, engine::FieldParseContext(registry), stored, error);
}

class ComponentRegistryTest : public SceneFixture {};

TEST_F(ComponentRegistryTest, RegisterRunsDescribeAndFindsByNameAndType) {
  auto byName = registry.Find("Gadget");
  ASSERT_NE(byName, nullptr);
  // Lookup by name and by type lead to the same descriptor object.
  EXPECT_EQ(byName, registry.Find<scenetest::Gadget>());
  EXPECT_EQ(byName->Type(), std::type_index(typeid(scenetest::Gadget)));
  EXPECT_EQ(FieldNames(*byName).front(), "flag");
  EXPECT_EQ(byName->Fields().size(), 22u);
  EXPECT_NE(byName->FindMethod("Fire"), nullptr);
  EXPECT_EQ(registry.Find("gadget"), nullptr) << "names are case-sensitive";
  EXPECT_EQ(registry.Find<scenetest::Unlisted>(), nullptr);
  // ElementsAre also checks order: the names come in a fixed sequence that is not alphabetical.
  EXPECT_THAT(registry.TypeNames(), ElementsAre("Receiver", "Gadget", "Reader", "Button", "Toggle"));
}

TEST_F(ComponentRegistryTest, RegisteringTheSameTypeAgainChangesNothing) {
  auto before = registry.Find("Receiver");
  engine::ComponentType<scenetest::Receiver>& again = registry.Register<scenetest::Receiver>("Receiver");
  // Registering again returns the existing descriptor, so a module can repeat its registration
  // without harm.
  EXPECT_EQ(&again, before.get());
  EXPECT_EQ(before->Fields().size(), 1u) << "Describe does not run twice";
  EXPECT_TRUE(Errors().empty());
}

TEST_F(ComponentRegistryTest, ANameOrTypeTakenByAnotherRegistrationIsRefused) {
  // A refused registration still returns something that Field can be chained on, so callers need
  // no check in between. That call must not reach the type that holds the name: Receiver keeps its
  // type, and Plain cannot be found.
  registry.Register<Plain>("Receiver").Field("hits", &Plain::hits);
  EXPECT_TRUE(Logged({"cannot register \"Receiver\"", "that name is already registered"}));
  EXPECT_EQ(registry.Find("Receiver")->Type(), std::type_index(typeid(scenetest::Receiver)));
  EXPECT_EQ(registry.Find<Plain>(), nullptr);

  // The reverse case: the name is free but the type already has one, and the message tells which.
  registry.Register<scenetest::Gadget>("Contraption");
  EXPECT_TRUE(Logged({"cannot register \"Contraption\"", "that type is already registered as \"Gadget\""}));
  EXPECT_EQ(registry.Find("Contraption"), nullptr);
}

TEST_F(ComponentRegistryTest, FluentFieldsMethodsAndDuplicates) {
  // The second "hits" is logged and dropped while the chain carries on, so "Reset" is still
  // registered after it.
  registry.Register<Plain>("Plain")
      .Field("hits", &Plain::hits)
      .Field("weight", &Plain::weight)
      .Field("hits", &Plain::hits)
      .Method("Reset", &Plain::Reset);
  auto plain = registry.Find("Plain");
  ASSERT_NE(plain, nullptr);
  EXPECT_THAT(FieldNames(*plain), ElementsAre("hits", "weight"));
  EXPECT_TRUE(Logged({"\"Plain\" registers the field \"hits\" twice"}));
  EXPECT_EQ(plain->FieldNameList(), "hits, weight");
  ASSERT_NE(plain->FindMethod("Reset"), nullptr);
  // Reset takes no parameter, hence None. The argument kind tells what sort of value an event can
  // pass to the method.
  EXPECT_EQ(plain->FindMethod("Reset")->argKind, engine::EventArgKind::None);
  EXPECT_EQ(registry.Find("Receiver")->FindMethod("SetSpeed")->argKind, engine::EventArgKind::Float);
  EXPECT_EQ(registry.Find("Receiver")->FindMethod("SetLabel")->argKind, engine::EventArgKind::String);
}

TEST_F(ComponentRegistryTest, ARegisteredBaseSharesItsDescriptorsWithSubclasses) {
  registry.Register<Panel>("Panel");
  registry.Register<ResultPanel>("ResultPanel");
  auto base = registry.Find("Panel");
  auto derived = registry.Find("ResultPanel");
  EXPECT_THAT(FieldNames(*derived), ElementsAre("title", "stars"));
  // Compares descriptor pointers, not contents: the subclass points at the field entry of its
  // base.
  EXPECT_EQ(derived->FindField("title"), base->FindField("title")) << "shared, not re-registered";

  // Loads real data through the subclass to show that the shared descriptor also writes to the
  // base's member in a derived object.
  ASSERT_TRUE(Build(SceneText(R"({"name": "Result", "components": [
    {"type": "ResultPanel", "fields": {"title": "Clear!", "stars": 3}}]})")));
  auto* panel = FindComponent<ResultPanel>("Result");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->title(), "Clear!");
  EXPECT_EQ(panel->stars(), 3);
}

TEST_F(ComponentRegistryTest, AnUnregisteredAbstractBaseIsDescribedThroughItsOwnDescribe) {
  auto button = registry.Find("Button");
  EXPECT_THAT(FieldNames(*button), ElementsAre("alpha", "onClick", "interactable"));
  EXPECT_NE(button->FindMethod("Hide"), nullptr);
  EXPECT_EQ(registry.Find("Widget"), nullptr);
}

TEST_F(ComponentRegistryTest, CreateSetsTheHookMaskAndIsInstanceFollowsInheritance) {
  registry.Register<Panel>("Panel");
  registry.Register<ResultPanel>("ResultPanel");
  std::unique_ptr<engine::Component> created = registry.Find("ResultPanel")->Create();
  ASSERT_NE(created, nullptr);
  EXPECT_NE(dynamic_cast<ResultPanel*>(created.get()), nullptr);
  // ResultPanel overrides Update and no other hook, so that is the only hook bit expected besides
  // kHookMaskKnown.
  EXPECT_EQ(created->HookMask(), engine::kHookUpdate | engine::kHookMaskKnown);
  EXPECT_TRUE(registry.Find("Panel")->IsInstance(*created));
  EXPECT_FALSE(registry.Find("Gadget")->IsInstance(*created));
  std::unique_ptr<engine::Component> panel = registry.Find("Panel")->Create();
  // The relation goes one way: a plain Panel is not a ResultPanel.
  EXPECT_FALSE(registry.Find("ResultPanel")->IsInstance(*panel));
}

TEST_F(ComponentRegistryTest, EnumFieldsNeedTheirEnumRegistered) {
  // Registering the field succeeds although its enum is unknown; the problem only appears when a
  // value is parsed.
  registry.Register<UsesUnregisteredEnum>("UsesEnum").Field("value", &UsesUnregisteredEnum::value);
  std::string error;
  EXPECT_FALSE(ParseField(*registry.Find("UsesEnum"), "value", "A", registry, error));
  EXPECT_THAT(error, HasSubstr("not registered"));

  // The registry is passed in at parse time, so an enum registered after the component is still
  // found and the same field now works.
  registry.Enum<Unregistered>("Letter", {{"A", Unregistered::A}, {"B", Unregistered::B}});
  EXPECT_TRUE(ParseField(*registry.Find("UsesEnum"), "value", "B", registry, error)) << error;
  // The number 1 is refused although it is the value of B; data has to use names, and the message
  // lists them.
  EXPECT_FALSE(ParseField(*registry.Find("UsesEnum"), "value", 1, registry, error));
  EXPECT_THAT(error, HasSubstr("one of the names A, B"));
  ASSERT_NE(registry.FindEnum(typeid(Unregistered)), nullptr);
  EXPECT_EQ(registry.FindEnum(typeid(Unregistered))->ValueOf("B"), 1);
}

TEST_F(ComponentRegistryTest, TheSharedRegistryIsOneInstance) {
  EXPECT_EQ(&engine::ComponentRegistry::Shared(), &engine::ComponentRegistry::Shared());
  // The fixture works on a registry of its own, so types registered in these tests do not end up
  // in the shared one.
  EXPECT_NE(&engine::ComponentRegistry::Shared(), &registry);
}

}  // namespace
