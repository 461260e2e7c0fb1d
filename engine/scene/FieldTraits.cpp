/*
 * Turns parsed references and event calls into live components and bound calls for the field
 * traits. ResolveCalls asks the resolver for each target object, picks the component with
 * FindComponentOn and binds the method and argument to it. RemapCalls re-aims such bound calls
 * when their owner is copied. A call that fails is skipped and the loop goes on to the next.
 */
#include "engine/scene/FieldTraits.h"

#include "engine/core/Component.h"
#include "engine/scene/ComponentTypeInfo.h"

namespace engine::detail {
namespace {

std::string PathOf(const ReferenceData& ref) { return ref.path ? *ref.path : std::string("null"); }

}  // namespace

Component* FindComponentOn(const SceneObject& object, const ComponentTypeInfo* wanted,
                           bool (*fits)(const Component&)) {
  // Component order decides: with two matches the earlier one wins. A null `wanted` or `fits`
  // drops that test.
  for (const auto& component : object.Components()) {
    if (!component->IsLive()) continue;
    if (wanted && !wanted->IsInstance(*component)) continue;
    if (fits && !fits(*component)) continue;
    return component.get();
  }
  return nullptr;
}

void ReportMissingComponent(FieldResolver& resolver, const ReferenceData& ref,
                            const std::string& wantedType) {
  if (ref.component) {
    resolver.Error("the reference \"" + PathOf(ref) + "\" names the component \"" + ref.component->Name() +
                   "\", which that object does not have (or which is not a " + wantedType + ")");
  } else {
    resolver.Error("the object \"" + PathOf(ref) + "\" has no component of type " + wantedType);
  }
}

std::vector<BoundCall> ResolveCalls(const std::vector<CallData>& calls, FieldResolver& resolver) {
  std::vector<BoundCall> bound;
  bound.reserve(calls.size());
  for (const CallData& call : calls) {
    SceneObject* object = nullptr;
    const ReferenceData target{call.target, call.component};
    if (!resolver.ResolveObject(target, object)) continue;
    Component* component = object ? FindComponentOn(*object, call.component.get(), nullptr) : nullptr;
    // A reference that resolved to no object ends here too. The message reads the component's
    // name, so `call.component` must be set.
    if (!component) {
      resolver.Error("the call target \"" + call.target + "\" has no component \"" + call.component->Name() +
                     "\"");
      continue;
    }
    bound.emplace_back(Ref<Component>(component), call.method, call.arg);
  }
  return bound;
}

std::vector<BoundCall> RemapCalls(const std::vector<BoundCall>& calls, const ReferenceRemap& remap) {
  std::vector<BoundCall> copied;
  copied.reserve(calls.size());
  for (const BoundCall& call : calls) {
    Component* target = call.Target().Get();
    // A call whose target is gone is copied as it stands, so the number and order of calls stay
    // the same.
    copied.push_back(target ? call.WithTarget(Ref<Component>(remap.Map(target))) : call);
  }
  return copied;
}

}  // namespace engine::detail
