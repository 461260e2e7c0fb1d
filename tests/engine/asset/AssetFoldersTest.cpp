// Where keys are looked up: override folders before the packaged one, and keys that are refused.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "AssetTestSupport.h"
#include "engine/asset/TextAsset.h"
#include "engine/platform/Paths.h"

namespace engine::assettest {
namespace {

namespace fs = std::filesystem;

using AssetFoldersTest = AssetLoaderTest;

// The folder added last is searched first and the packaged one last. Each key below exists in a
// different set of folders, so the text that comes back tells which folder won.
TEST_F(AssetFoldersTest, OverrideFoldersWinOverThePackagedOneTheLastAddedFirst) {
  TempFolder first;
  TempFolder second;
  m_packaged.Write("Sound/SE/hit.txt", "packaged");
  m_packaged.Write("Sound/SE/packaged-only.txt", "packaged");
  first.Write("Sound/SE/hit.txt", "first");
  first.Write("Sound/SE/first-only.txt", "first");
  second.Write("Sound/SE/hit.txt", "second");
  // This creates a directory with the asset's name in the folder searched first. The lookup must
  // not accept it as the file and has to go on to the packaged folder.
  second.Write("Sound/SE/packaged-only.txt/readme", "a folder, not the asset");

  // Checked before an override is added, so the later result "second" for the same key is due to
  // the overrides.
  EXPECT_EQ(m_loader.ResolvePath("Sound/SE/hit.txt"), m_packaged.Path() / "Sound/SE/hit.txt");
  m_loader.AddOverrideFolder(first.Path());
  m_loader.AddOverrideFolder(second.Path());
  EXPECT_EQ(m_loader.SearchFolders(),
            (std::vector<fs::path>{second.Path(), first.Path(), m_packaged.Path()}));

  struct Case {
    const char* key;
    const char* expected;
  };
  // hit.txt exists in all three folders and comes from second; first-only.txt is missing from
  // second and comes from first; packaged-only.txt is a directory in second and absent from first,
  // so it comes from the packaged folder.
  for (const Case& c : {Case{"Sound/SE/hit.txt", "second"}, Case{"Sound/SE/first-only.txt", "first"},
                        Case{"Sound/SE/packaged-only.txt", "packaged"}}) {
    AssetRequest<TextAsset> request = m_loader.LoadAsync<TextAsset>(c.key);
    m_loader.Pump();
    ASSERT_EQ(request.Status(), AssetStatus::Succeeded) << c.key << ": " << request.Error();
    EXPECT_EQ(request.Result()->text, c.expected) << c.key;
  }
  EXPECT_EQ(m_loader.ResolvePath("Sound/SE/missing.txt"), std::nullopt);
}

TEST_F(AssetFoldersTest, PackagedFolderDefaultsToTheAssetsDir) {
  TempFolder assets;
  assets.Write("GameData/stage_data.json", "[]");
  // This setting is shared by the whole process, so it is reset at the end; otherwise later tests
  // would be pointed at a temp folder that has been removed.
  Paths::SetAssetsDir(assets.Path());
  // A new loader is needed because the fixture's constructor has already given m_loader a packaged
  // folder.
  AssetLoader loader(m_pool);
  EXPECT_EQ(loader.PackagedFolder(), assets.Path());
  AssetRequest<TextAsset> request = loader.LoadNow<TextAsset>("GameData/stage_data.json");
  EXPECT_EQ(request.Status(), AssetStatus::Succeeded) << request.Error();

  m_loader.SetPackagedFolder({});
  EXPECT_EQ(m_loader.PackagedFolder(), assets.Path()) << "an empty folder goes back to the default";
  Paths::SetAssetsDir({});
}

// Each key would reach a real file if it were not refused: outside.txt sits beside the packaged
// folder, and the packaged folder holds Map/x.txt.
TEST_F(AssetFoldersTest, RefusedKeysFailWithAnErrorNamingTheKeyAndReadNothing) {
  TempFolder root;
  const fs::path outside = root.Write("outside.txt", "secret");
  root.Write("packaged/Map/x.txt", "inside");
  root.Write("packaged/Map/v1..2.txt", "dots inside a name are fine");
  AssetLoader loader(m_pool);
  loader.SetPackagedFolder(root.Path() / "packaged");

  struct Case {
    std::string key;
    std::string shown;   // how the key appears in the error
    std::string reason;  // a fragment of the reason
  };
  // "Map/../Map/x.txt" would stay inside the folder and is refused all the same, so the rule
  // covers every ".." segment. The NUL case passes its length, 9 + 1 + 4 = 14, because a plain C
  // string would end at the NUL and become the valid key "Map/x.txt". The error shows that byte as
  // \x00.
  const std::vector<Case> cases = {
      {"", "''", "empty"},
      {outside.string(), outside.string(), "absolute"},
      {"../outside.txt", "../outside.txt", ".."},
      {"Map/../../outside.txt", "Map/../../outside.txt", ".."},
      {"Map/../Map/x.txt", "Map/../Map/x.txt", ".."},
      {"Map\\x.txt", "Map\\x.txt", "backslash"},
      {"..\\outside.txt", "..\\outside.txt", "backslash"},
      {std::string("Map/x.txt\0.png", 14), "Map/x.txt\\x00.png", "NUL"},
      {"Map//x.txt", "Map//x.txt", "empty path segment"},
      {"./Map/x.txt", "./Map/x.txt", "'.'"},
      {"Map/", "Map/", "empty path segment"},
  };
  LogRecorder log;
  for (const Case& c : cases) {
    SCOPED_TRACE("key " + c.shown);
    // The path lookup must refuse the key as well, not just the two load calls.
    EXPECT_EQ(loader.ResolvePath(c.key), std::nullopt);

    AssetRequest<TextAsset> async = loader.LoadAsync<TextAsset>(c.key);
    EXPECT_FALSE(async.IsDone()) << "even a refusal is delivered by the pump";
    loader.Pump();
    EXPECT_EQ(async.Status(), AssetStatus::Failed);
    EXPECT_EQ(async.Result(), nullptr);
    EXPECT_NE(async.Error().find("refused"), std::string::npos) << async.Error();
    EXPECT_NE(async.Error().find(c.shown), std::string::npos) << async.Error();
    EXPECT_NE(async.Error().find(c.reason), std::string::npos) << async.Error();
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.shown));

    AssetRequest<TextAsset> now = loader.LoadNow<TextAsset>(c.key);
    EXPECT_EQ(now.Status(), AssetStatus::Failed);
    // Both ways of loading must report the refusal in the same words.
    EXPECT_EQ(now.Error(), async.Error());
  }

  // The accepted counterpart: two dots within a longer name are not a ".." segment, so a plain
  // search for ".." in the key would be too strict.
  AssetRequest<TextAsset> dotted = loader.LoadNow<TextAsset>("Map/v1..2.txt");
  EXPECT_EQ(dotted.Status(), AssetStatus::Succeeded) << dotted.Error();
}

TEST_F(AssetFoldersTest, MissingFileFailsNamingTheKeyAndIsNotCached) {
  AssetRequest<TextAsset> missing = m_loader.LoadAsync<TextAsset>("GameData/stage_data.json");
  m_loader.Pump();
  ASSERT_EQ(missing.Status(), AssetStatus::Failed);
  EXPECT_EQ(missing.Result(), nullptr);
  EXPECT_NE(missing.Error().find("'GameData/stage_data.json'"), std::string::npos) << missing.Error();
  EXPECT_NE(missing.Error().find("not found"), std::string::npos) << missing.Error();

  // The file appears only after the first request has failed, so the retry can succeed only if the
  // loader looks on disk again.
  m_packaged.Write("GameData/stage_data.json", "[]");
  AssetRequest<TextAsset> retry = m_loader.LoadAsync<TextAsset>("GameData/stage_data.json");
  m_loader.Pump();
  ASSERT_EQ(retry.Status(), AssetStatus::Succeeded) << retry.Error();
  EXPECT_EQ(retry.Result()->text, "[]");
  EXPECT_EQ(missing.Status(), AssetStatus::Failed) << "the earlier request keeps its own outcome";
}

TEST_F(AssetFoldersTest, FileOverTheSizeLimitFailsNamingTheKey) {
  const fs::path file = m_packaged.Write("Map/huge.bin", "");
  // One byte over the limit is the smallest size that must be refused.
  fs::resize_file(file, AssetLoader::kMaxFileBytes + 1);  // sparse: costs no disk and is never read
  AssetRequest<Blob> request = m_loader.LoadAsync<Blob>("Map/huge.bin");
  m_loader.Pump();
  ASSERT_EQ(request.Status(), AssetStatus::Failed);
  EXPECT_NE(request.Error().find("'Map/huge.bin'"), std::string::npos) << request.Error();
  EXPECT_NE(request.Error().find("too large"), std::string::npos) << request.Error();
  // The size is checked before decoding, so the decoder never sees the file.
  EXPECT_EQ(m_decodeCalls, 0);
}

}  // namespace
}  // namespace engine::assettest
