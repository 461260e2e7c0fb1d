#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class Runtime;
class SceneDocument;

// Registers a scene whose content is the scene file `assetKey` ("Scenes/MainGame.scene"). When
// the scene loads, its builder reads the file through SceneAssets' loader (LoadNow), checks it
// and builds its objects with every field and reference set before any creation hook. A file
// that cannot be used leaves the scene empty (the builder reports false); problems inside it are
// logged, naming the file and the object path, and skipped.
void RegisterSceneFile(Runtime& runtime, std::string sceneName, std::string assetKey);

// Registers every "*.scene" file of an assets folder ("Scenes"; "" for the top folder), looking
// in the override folders and the packaged one, each by its file name without the extension
// ("MainGame"). Returns how many scenes were registered.
std::size_t RegisterSceneFolder(Runtime& runtime, const std::string& folderKey);

// Builds a checked scene document's roots into the scene being built (or the active scene).
// Hooks of the new objects run after every field is set (at once unless a loader holds them).
void BuildScene(const SceneDocument& document);

// Reads scene text and builds it the same way (the scene builder, tools, the fuzzer). False,
// after logging, when the file as a whole cannot be used. Never throws.
bool BuildSceneFromText(std::string_view text, const std::string& source);

}  // namespace engine
