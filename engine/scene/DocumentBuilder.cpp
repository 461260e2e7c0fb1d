/*
 * Turns scene documents and prefab templates into live objects, and queues component field values
 * for a later pass. BuildObject sends a node to BuildPlain or BuildInstance; an instance opens its
 * template through BuildTemplateRoot, which comes back to BuildObject with a new scope. A scope
 * holds the root objects of one source and decides where its reference paths start. ApplyFields
 * then writes the queued values in order through a Resolver, once the scopes have their roots.
 */
#include "engine/scene/DocumentBuilder.h"

#include <algorithm>
#include <exception>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/scene/FieldInfo.h"
#include "engine/scene/Prefab.h"

namespace engine {

// Resolves the references of one pending field in its file's scope; errors name the file, the
// object, the component and the field.
class DocumentBuilder::Resolver : public FieldResolver {
 public:
  Resolver(const PendingField& pending, const PrefabSource& prefabs)
      : m_pending(pending), m_prefabs(prefabs) {}

  bool ResolveObject(const ReferenceData& ref, SceneObject*& object) override {
    object = nullptr;
    // A null reference counts as success with no object, so the caller can tell it from a path
    // that failed.
    if (!ref.path) return true;
    const std::string& path = *ref.path;
    if (path == ".") {
      object = m_pending.owner;
      return true;
    }
    const std::size_t slash = path.find('/');
    // Without a slash, substr takes the whole path. "Canvas/Panel" splits at 6 into the root name
    // "Canvas" and the child path "Panel".
    const std::string first = path.substr(0, slash);
    // Root names may repeat. When the first "Canvas" has no child "Panel", the search goes on to
    // the next root of that name, and the first full match wins.
    for (const auto& [name, root] : m_pending.scope->roots) {
      if (name != first || !root || !root->IsLive()) continue;
      object = slash == std::string::npos ? root : root->FindChild(std::string_view(path).substr(slash + 1));
      if (object) return true;
    }
    Error("unresolved reference \"" + path + "\" (paths start at a root object of " +
          m_pending.scope->source + ")");
    return false;
  }

  std::shared_ptr<const Prefab> ResolvePrefab(const std::string& key) override {
    std::string why;
    // A template is looked up for use as a value here, not expanded, so the cycle and nesting
    // checks of CanExpand do not apply.
    std::shared_ptr<const Prefab> prefab = m_prefabs ? m_prefabs(key, why) : nullptr;
    if (!prefab) Error("missing prefab \"" + key + "\": " + (why.empty() ? "no prefab source" : why));
    return prefab;
  }

  void Error(const std::string& message) override {
    Log::Error("[SceneLoader] {0}: object \"{1}\": component \"{2}\": field \"{3}\": {4}",
               m_pending.scope->source, m_pending.objectPath, m_pending.typeName,
               m_pending.field->field->name, message);
  }

 private:
  // Both members are references, so a resolver must not outlive the queue entry or the builder.
  // ApplyFields makes one per entry on the stack.
  const PendingField& m_pending;
  const PrefabSource& m_prefabs;
};

DocumentBuilder::DocumentBuilder(PrefabSource prefabs) : m_prefabs(std::move(prefabs)) {}

std::vector<SceneObject*> DocumentBuilder::BuildScene(const SceneDocument& document, SceneObject* parent) {
  // The reference is held through the whole recursion while nested templates append more scopes; a
  // deque keeps it valid, where a vector could move the element.
  Scope& scope = m_scopes.emplace_back(Scope{document.Source(), {}});
  std::vector<SceneObject*> roots;
  for (const ObjectData& data : document.Roots()) {
    SceneObject* root = BuildObject(data, parent, scope);
    if (!root) continue;
    // Recorded after BuildObject returns, so a root that is a prefab instance is found under its
    // overridden name. No path is resolved until ApplyFields, so earlier roots can refer to later
    // ones.
    scope.roots.emplace_back(root->Name(), root);
    roots.push_back(root);
  }
  return roots;
}

SceneObject* DocumentBuilder::BuildPrefab(const Prefab& prefab, SceneObject* parent) {
  // The caller holds the template; the builder only borrows it (no shared owner to keep alive).
  std::shared_ptr<const Prefab> borrowed(std::shared_ptr<const Prefab>(), &prefab);
  return BuildTemplateRoot(std::move(borrowed), parent);
}

SceneObject* DocumentBuilder::BuildTemplateRoot(std::shared_ptr<const Prefab> prefab, SceneObject* parent) {
  Scope& scope = m_scopes.emplace_back(Scope{prefab->Key(), {}});
  // The key stays on the stack just while the template's own tree is built; this is what lets
  // CanExpand see a template that contains itself.
  m_expanding.push_back(prefab->Key());
  SceneObject* root = BuildObject(prefab->Root(), parent, scope);
  m_expanding.pop_back();
  // Paths inside the template start at its root's own name, whatever an instance renames it to.
  if (root) scope.roots.emplace_back(root->Name(), root);
  // Queued fields point into the template's data, so an owned template is kept until the builder
  // is destroyed. The borrowed pointer from BuildPrefab has a use count of 0 and is not stored.
  if (prefab.use_count() > 0) m_keepAlive.push_back(std::move(prefab));
  return root;
}

SceneObject* DocumentBuilder::BuildObject(const ObjectData& data, SceneObject* parent, Scope& scope) {
  return data.IsPrefabInstance() ? BuildInstance(data, parent, scope) : BuildPlain(data, parent, scope);
}

SceneObject* DocumentBuilder::BuildPlain(const ObjectData& data, SceneObject* parent, Scope& scope) {
  // The count runs over all builds of this builder, including objects inside templates. Object
  // 100001 logs the error and later ones are refused silently, so a huge file gives one message.
  // Returning here also skips the children of the refused object.
  if (++m_objectCount > kMaxObjects) {
    if (m_objectCount == kMaxObjects + 1) {
      Error(scope, data.path, "more than " + std::to_string(kMaxObjects) + " objects; the rest are skipped");
    }
    return nullptr;
  }
  SceneObject& object = Runtime::Current().CreateObject(data.NameOr("GameObject"), parent);
  if (data.tag) object.SetTag(*data.tag);
  // Set before any component is attached, so an inactive object queues no creation hooks.
  if (data.active && !*data.active) object.SetActiveFlagOnly(false);
  Transform& transform = object.GetTransform();
  if (data.position) transform.SetLocalPosition(*data.position);
  if (data.rotation) transform.SetLocalRotation(*data.rotation);
  if (data.scale) transform.SetLocalScale(*data.scale);
  for (const ComponentData& componentData : data.components) {
    std::unique_ptr<Component> created = componentData.type->Create();
    if (!created) {
      Error(scope, data.path,
            "the component type \"" + componentData.type->Name() + "\" cannot be created; skipped");
      continue;
    }
    Component* component = object.AttachComponent(std::move(created));
    // Values are queued rather than set, since a reference may name an object that has not been
    // built yet.
    QueueFields(componentData, *component, scope, data.path);
  }
  for (const ObjectData& child : data.children) BuildObject(child, &object, scope);
  return &object;
}

SceneObject* DocumentBuilder::BuildInstance(const ObjectData& data, SceneObject* parent, Scope& scope) {
  // Must come before the template is fetched and expanded; otherwise a template that contains
  // itself would recurse until the object limit or the stack ran out.
  if (!CanExpand(data.prefabKey, scope, data.path)) return nullptr;
  std::string why;
  std::shared_ptr<const Prefab> prefab = m_prefabs ? m_prefabs(data.prefabKey, why) : nullptr;
  if (!prefab) {
    Error(scope, data.path,
          "missing prefab \"" + data.prefabKey + "\": " + (why.empty() ? "no prefab source" : why) +
              "; the instance is skipped");
    return nullptr;
  }
  SceneObject* root = BuildTemplateRoot(std::move(prefab), parent);
  if (!root) return nullptr;
  // Overrides use the scope of the file that places the instance, so their paths start at that
  // file's roots, while the template's own fields resolve inside the template.
  ApplyInstanceOverrides(data, *root, scope);
  // These children are added by the placing file, after the template's key has left m_expanding.
  // An instance of the same prefab may therefore sit below this one without being taken for a
  // cycle.
  for (const ObjectData& child : data.children) BuildObject(child, root, scope);
  return root;
}

void DocumentBuilder::ApplyInstanceOverrides(const ObjectData& data, SceneObject& root, Scope& scope) {
  if (data.name) root.SetName(*data.name);
  if (data.tag) root.SetTag(*data.tag);
  // Absent or equal values change nothing, so a template that is already active does not have its
  // tree activated a second time.
  if (data.active && *data.active != root.ActiveSelf()) {
    root.SetActiveFlagOnly(*data.active);
    // A template saved inactive queued no creation hooks; queue them now (held until resume).
    if (*data.active && root.ActiveInHierarchy()) Runtime::Current().GetLifecycle().ActivateTree(root);
  }
  Transform& transform = root.GetTransform();
  if (data.position) transform.SetLocalPosition(*data.position);
  if (data.rotation) transform.SetLocalRotation(*data.rotation);
  if (data.scale) transform.SetLocalScale(*data.scale);
  for (const ComponentData& overrides : data.components) {
    Component* target = nullptr;
    // The first component that is of the named type, or derived from it, takes the overrides. With
    // two matches on the root, the second cannot be reached this way.
    for (const auto& component : root.Components()) {
      if (overrides.type->IsInstance(*component)) {
        target = component.get();
        break;
      }
    }
    if (!target) {
      Error(scope, data.path,
            "overrides: the root of \"" + data.prefabKey + "\" has no component \"" + overrides.type->Name() +
                "\"; skipped");
      continue;
    }
    // Queued after the template's own fields, so the overrides win.
    QueueFields(overrides, *target, scope, data.path);
  }
}

void DocumentBuilder::QueueFields(const ComponentData& data, Component& component, const Scope& scope,
                                  const std::string& path) {
  for (const FieldData& field : data.fields) {
    // Ref lets ApplyFields notice a component destroyed in the meantime. The field and scope are
    // raw pointers and rely on the document, m_keepAlive and m_scopes to stay valid.
    m_pending.push_back(
        PendingField{Ref<Component>(component), &component.Owner(), &field, &scope, path, data.type->Name()});
  }
}

bool DocumentBuilder::CanExpand(const std::string& key, const Scope& scope, const std::string& path) {
  if (std::find(m_expanding.begin(), m_expanding.end(), key) != m_expanding.end()) {
    std::string chain;
    // The chain starts at the first use of the key, leaving out outer templates that are not part
    // of the loop. With A, B, C open and B requested, it reads "B -> C -> B".
    for (auto it = std::find(m_expanding.begin(), m_expanding.end(), key); it != m_expanding.end(); ++it) {
      chain += *it + " -> ";
    }
    Error(scope, path, "prefab cycle: " + chain + key + "; the instance is skipped");
    return false;
  }
  // With 32 templates open, a 33rd level is refused. This bounds the recursion depth, while
  // kMaxObjects bounds the total size.
  if (m_expanding.size() >= kMaxPrefabNesting) {
    Error(scope, path,
          "prefab instances nest deeper than " + std::to_string(kMaxPrefabNesting) +
              " levels; the instance of \"" + key + "\" is skipped");
    return false;
  }
  return true;
}

void DocumentBuilder::ApplyFields() {
  std::vector<PendingField> pending;
  // Taking the queue out leaves m_pending empty, so a second call does not apply the same values
  // again, and the entries stay put while resolvers refer to them.
  pending.swap(m_pending);
  for (const PendingField& entry : pending) {
    Component* component = entry.component.Get();
    if (!component) continue;
    Resolver resolver(entry, m_prefabs);
    // A setter that throws costs just its own field: the failure is logged with the field's name
    // and the loop goes on.
    try {
      entry.field->field->apply(*component, entry.field->value, resolver);
    } catch (const std::exception& failure) {
      resolver.Error(std::string("could not be set: ") + failure.what());
    }
  }
}

void DocumentBuilder::Error(const Scope& scope, const std::string& path, const std::string& message) {
  Log::Error("[SceneLoader] {0}: object \"{1}\": {2}", scope.source, path, message);
}

}  // namespace engine
