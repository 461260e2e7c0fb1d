/*
 * Gives tests a set of components that record what is done to them as text in one shared journal,
 * so that both the effect and the order of calls can be checked. Each type binds names to its
 * private members in a static Describe, and RegisterSceneTestTypes puts the concrete types and the
 * enum into a registry under the names that data uses. The events of Gadget, Button and Toggle are
 * fired by Fire, Click and Set, and Receiver has methods with different argument types for them to
 * call. Nothing here empties the journal, so entries pile up until a caller clears it.
 */
#pragma once

// Component types with fields of every kind the scene format can write, shared by the scene
// tests and the scene fuzzer (whose seed files in tests/data/scene use them).

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/Color.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Event.h"
#include "engine/scene/PrefabRef.h"

namespace scenetest {

// What test components did, in order ("Receiver.SetCount 3", "Reader.Awake peer=Target").
inline std::vector<std::string>& Journal() {
  // A local static in an inline function is a single object for the whole program, so every source
  // file that includes this header appends to the same list. It is built on the first call.
  // Appending takes no lock.
  static std::vector<std::string> journal;
  return journal;
}

enum class Mood { Calm, Angry, Sleepy };

// Operations that events call; records each call.
class Receiver : public engine::Component {
 public:
  // The member pointers are taken inside the class, which lets a private field such as m_label be
  // bound while it stays private. The strings are what data refers to: a C++ member can be renamed
  // freely, but changing a string breaks data that uses it.
  static void Describe(engine::ComponentType<Receiver>& type) {
    type.Field("label", &Receiver::m_label)
        .Method("Ping", &Receiver::Ping)
        .Method("SetFlag", &Receiver::SetFlag)
        .Method("SetCount", &Receiver::SetCount)
        .Method("SetSpeed", &Receiver::SetSpeed)
        .Method("SetLabel", &Receiver::SetLabel);
  }
  void Ping() { Journal().push_back("Receiver.Ping " + m_label); }
  void SetFlag(bool value) {
    Journal().push_back(std::string("Receiver.SetFlag ") + (value ? "true" : "false"));
  }
  void SetCount(int value) { Journal().push_back("Receiver.SetCount " + std::to_string(value)); }
  // std::to_string writes a float with six decimals, so SetSpeed(1.5f) is recorded as
  // "Receiver.SetSpeed 1.500000" and an expected entry has to be spelled that way.
  void SetSpeed(float value) { Journal().push_back("Receiver.SetSpeed " + std::to_string(value)); }
  void SetLabel(std::string value) { Journal().push_back("Receiver.SetLabel " + value); }
  const std::string& Label() const { return m_label; }

 private:
  std::string m_label;
};

// One field of every kind, kept private as game classes keep their editor-set fields.
class Gadget : public engine::Component {
 public:
  // A new kind of field needs three things: the member, its line here, and a getter through which
  // a test can read it back. Fire is bound as a method as well, so an event can name it as its
  // target and so set off onFire in turn.
  static void Describe(engine::ComponentType<Gadget>& type) {
    type.Field("flag", &Gadget::m_flag)
        .Field("count", &Gadget::m_count)
        .Field("speed", &Gadget::m_speed)
        .Field("precise", &Gadget::m_precise)
        .Field("label", &Gadget::m_label)
        .Field("size", &Gadget::m_size)
        .Field("offset", &Gadget::m_offset)
        .Field("bounds", &Gadget::m_bounds)
        .Field("turn", &Gadget::m_turn)
        .Field("tint", &Gadget::m_tint)
        .Field("mood", &Gadget::m_mood)
        .Field("weights", &Gadget::m_weights)
        .Field("moods", &Gadget::m_moods)
        .Field("palette", &Gadget::m_palette)
        .Field("names", &Gadget::m_names)
        .Field("path", &Gadget::m_path)
        .Field("target", &Gadget::m_target)
        .Field("receiver", &Gadget::m_receiver)
        .Field("waypoints", &Gadget::m_waypoints)
        .Field("spawn", &Gadget::m_spawn)
        .Field("onFire", &Gadget::m_onFire)
        .Field("onToggle", &Gadget::m_onToggle)
        .Method("Fire", &Gadget::Fire);
  }

  void Fire() { m_onFire.Invoke(); }

  bool flag() const { return m_flag; }
  int count() const { return m_count; }
  float speed() const { return m_speed; }
  double precise() const { return m_precise; }
  const std::string& label() const { return m_label; }
  engine::Vec2 size() const { return m_size; }
  engine::Vec3 offset() const { return m_offset; }
  engine::Vec4 bounds() const { return m_bounds; }
  engine::Quat turn() const { return m_turn; }
  engine::Color tint() const { return m_tint; }
  Mood mood() const { return m_mood; }
  const std::vector<float>& weights() const { return m_weights; }
  const std::vector<Mood>& moods() const { return m_moods; }
  const std::vector<engine::Color>& palette() const { return m_palette; }
  const std::vector<std::string>& names() const { return m_names; }
  const std::vector<engine::Vec3>& path() const { return m_path; }
  const engine::Ref<engine::SceneObject>& target() const { return m_target; }
  const engine::Ref<Receiver>& receiver() const { return m_receiver; }
  const std::vector<engine::Ref<engine::SceneObject>>& waypoints() const { return m_waypoints; }
  const engine::PrefabRef& spawn() const { return m_spawn; }
  engine::Event<>& onFire() { return m_onFire; }
  engine::Event<bool>& onToggle() { return m_onToggle; }

 private:
  bool m_flag = false;
  int m_count = 0;
  float m_speed = 0.0f;
  double m_precise = 0.0;
  // The start value is not empty, so a label set to an empty string can be told from one that was
  // never set.
  std::string m_label = "default";
  engine::Vec2 m_size{0.0f};
  engine::Vec3 m_offset{0.0f};
  engine::Vec4 m_bounds{0.0f};
  // An all-zero quaternion is not a rotation, so the neutral start value is the identity and not
  // zeros as for the vectors above.
  engine::Quat m_turn = engine::kIdentityRotation;
  engine::Color m_tint;
  Mood m_mood = Mood::Calm;
  std::vector<float> m_weights;
  std::vector<Mood> m_moods;
  std::vector<engine::Color> m_palette;
  std::vector<std::string> m_names;
  std::vector<engine::Vec3> m_path;
  engine::Ref<engine::SceneObject> m_target;
  engine::Ref<Receiver> m_receiver;
  std::vector<engine::Ref<engine::SceneObject>> m_waypoints;
  engine::PrefabRef m_spawn;
  engine::Event<> m_onFire;
  engine::Event<bool> m_onToggle;
};

// Reads its references in Awake, which must run after the loader set them.
class Reader : public engine::Component {
 public:
  static void Describe(engine::ComponentType<Reader>& type) {
    type.Field("peer", &Reader::m_peer).Field("other", &Reader::m_other).Field("spawn", &Reader::m_spawn);
  }
  // An entry reads like "Reader.Awake Hud peer=Target:gate other=none". Each reference is tested
  // before it is followed, so an unset one prints none, and spawn is added only when set. The
  // peer's label is included to show that the fields of the other component were filled by then
  // too.
  void Awake() override {
    std::string entry = "Reader.Awake " + Owner().Name() + " peer=";
    entry += m_peer ? m_peer->Owner().Name() + ":" + m_peer->Label() : std::string("none");
    entry += " other=" + (m_other ? m_other->Name() : std::string("none"));
    if (m_spawn.IsSet()) entry += " spawn=" + m_spawn.key;
    Journal().push_back(entry);
  }
  void OnEnable() override { Journal().push_back("Reader.OnEnable " + Owner().Name()); }
  const engine::Ref<Receiver>& peer() const { return m_peer; }
  const engine::Ref<engine::SceneObject>& other() const { return m_other; }

 private:
  engine::Ref<Receiver> m_peer;
  engine::Ref<engine::SceneObject> m_other;
  engine::PrefabRef m_spawn;
};

// A framework-style base whose fields subclasses share; abstract, so it is never registered.
class Widget : public engine::Component {
 public:
  static void Describe(engine::ComponentType<Widget>& type) {
    type.Field("alpha", &Widget::m_alpha).Method("Hide", &Widget::Hide);
  }
  virtual std::string Kind() const = 0;
  float alpha() const { return m_alpha; }
  // Kind is virtual, so a call bound on the base still records the concrete type: a button gives
  // "Button.Hide".
  void Hide() { Journal().push_back(Kind() + ".Hide"); }

 protected:
  float m_alpha = 1.0f;
};

class Button : public Widget {
 public:
  // Base<Widget>() brings in what Widget describes, so alpha and Hide are bound in one place for
  // both subclasses.
  static void Describe(engine::ComponentType<Button>& type) {
    type.Base<Widget>().Field("onClick", &Button::m_onClick).Field("interactable", &Button::m_interactable);
  }
  std::string Kind() const override { return "Button"; }
  void Click() { m_onClick.Invoke(); }
  bool interactable() const { return m_interactable; }
  engine::Event<>& onClick() { return m_onClick; }

 private:
  engine::Event<> m_onClick;
  bool m_interactable = true;
};

class Toggle : public Widget {
 public:
  static void Describe(engine::ComponentType<Toggle>& type) {
    type.Base<Widget>().Field("isOn", &Toggle::m_isOn).Field("onValueChanged", &Toggle::m_onValueChanged);
  }
  std::string Kind() const override { return "Toggle"; }
  // The value is stored before the event is invoked, so a listener that reads isOn sees the same
  // value as its argument. Setting the value it already has invokes the event again.
  void Set(bool on) {
    m_isOn = on;
    m_onValueChanged.Invoke(on);
  }
  bool isOn() const { return m_isOn; }

 private:
  bool m_isOn = false;
  engine::Event<bool> m_onValueChanged;
};

// A component that scene data never names: copies of objects leave it out.
class Unlisted : public engine::Component {};

// Registers the test types (and their enum) on a registry.
inline void RegisterSceneTestTypes(engine::ComponentRegistry& registry) {
  // Each enum value needs its row here, so a new Mood has to be added in both places. Unlisted
  // must stay out of this list, because tests rely on it having no registered name.
  registry.Enum<Mood>("Mood", {{"Calm", Mood::Calm}, {"Angry", Mood::Angry}, {"Sleepy", Mood::Sleepy}});
  registry.Register<Receiver>("Receiver");
  registry.Register<Gadget>("Gadget");
  registry.Register<Reader>("Reader");
  registry.Register<Button>("Button");
  registry.Register<Toggle>("Toggle");
}

}  // namespace scenetest
