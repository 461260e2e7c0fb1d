/*
 * Drives GDDUserData against a real temporary folder and compares the file, the record in memory
 * and the log. Build and Save hand their work to a job runner; except in the last test, that work
 * waits until RunAll, so the state before and after an operation can be looked at separately.
 * Operations do not overlap: a Build requested while a save runs is dropped, whereas a Save
 * requested while the store is busy is logged as refused but made up for when the running
 * operation ends. What a LogRecorder sees depends on where it is created, so its position in each
 * test matters.
 */
#include <gmock/gmock.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DataTestSupport.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "game/core/SerializeGameDef.h"
#include "game/data/GDDUserData.h"
#include "game/data/UserDataJson.h"

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::LogRecorder;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using Line = LogRecorder::Line;

// Compared whole, level and text. A refusal is logged by the call itself, the start and done lines
// only when the job runs, so in the expected lists a refusal stands before the start line of the
// very operation that caused it.
const Line kBuildStart{LogLevel::Info, "[GDDBuilder] user_data build start"};
const Line kBuildDone{LogLevel::Info, "[GDDBuilder] user_data build done"};
const Line kSaveStart{LogLevel::Info, "[GDDBuilder] user_data save start"};
const Line kSaveDone{LogLevel::Info, "[GDDBuilder] user_data save done"};
const Line kBuildRefused{LogLevel::Warning, "[GDDBuilder] 別の処理が実行中にBuildが実行されました"};
const Line kSaveRefused{LogLevel::Warning, "[GDDBuilder] 別の処理が実行中にSaveが実行されました"};

// A persistent-data folder of the test's own (not created yet) and a job runner the test drives.
class UserDataStoreTest : public ::testing::Test {
 protected:
  UserDataStoreTest() : dataDir(folder.Path() / "data"), persistent(dataDir) {}

  fs::path SaveDir() const { return dataDir / "Save"; }
  fs::path FilePath() const { return SaveDir() / "user_data.json"; }
  // Converts the absolute path to one relative to the temporary folder, data/Save/user_data.json.
  // Tests call this before a store has made Save/, so the write has to create the missing folders
  // too.
  void WriteFile(std::string_view text) const {
    folder.Write(FilePath().lexically_relative(folder.Path()), text);
  }
  // A missing file gives a marker text, so a comparison fails with a readable message.
  std::string FileText() const { return datatest::ReadAll(FilePath()).value_or("<no file>"); }
  // The files in Save/ whose names start with `prefix`.
  std::vector<fs::path> FilesStartingWith(const std::string& prefix) const {
    std::vector<fs::path> found;
    // This iterator throws when Save/ does not exist, so a store or WriteFile must have created
    // the folder before.
    for (const auto& entry : fs::directory_iterator(SaveDir())) {
      if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
    }
    return found;
  }
  // The record the file holds; fails the test when it cannot be read.
  UserDataInfo FileRecord() const {
    std::vector<std::string> problems;
    std::string error;
    std::optional<UserDataInfo> record = UserDataJson::Read(FileText(), problems, error);
    // EXPECT, not ASSERT, because ASSERT cannot be used in a function that returns a value. The
    // fallback below then keeps an empty optional from being dereferenced.
    EXPECT_TRUE(record) << error;
    return record.value_or(UserDataInfo{});
  }

  // Members are initialised in this order, whatever the constructor lists: dataDir is derived from
  // folder, and persistent from dataDir. Destruction runs backwards, so persistent goes while
  // folder still exists. Keep the order when adding members.
  datatest::TempFolder folder;
  fs::path dataDir;
  datatest::ScopedPersistentDir persistent;
  datatest::ManualRunner runner;
};

TEST_F(UserDataStoreTest, FirstStartCreatesTheFolderAndWritesTheDefaults) {
  ASSERT_FALSE(fs::exists(SaveDir()));
  // Created before the store, so anything logged during construction would show up in the list
  // below as well.
  LogRecorder recorder;
  GDDUserData store(runner.Runner());
  EXPECT_TRUE(fs::is_directory(SaveDir())) << "created on the main thread at creation";
  EXPECT_TRUE(store.IsInitialized());
  EXPECT_TRUE(store.IsRunning()) << "the save of the defaults was started";
  EXPECT_EQ(runner.Pending(), 1u);
  EXPECT_EQ(store.LocalPath(), "Save/user_data.json");
  EXPECT_EQ(store.FullPath(), dataDir.string() + "/Save/user_data.json");
  EXPECT_EQ(store.DirName(), SaveDir().string());
  EXPECT_EQ(store.GetFileExtension(), "json");
  EXPECT_EQ(store.Buffer(), std::nullopt);

  store.Build();  // as the start-up does at once: refused while the save runs
  runner.RunAll();
  EXPECT_FALSE(store.IsRunning());
  // Writing the defaults does not count as a load, so the flag stays false although file and
  // memory now agree.
  EXPECT_FALSE(store.IsLoadCompleted());
  EXPECT_EQ(store.GetUserDataInfo(), UserDataInfo{});
  EXPECT_EQ(FileText(),
            "{\n    \"consentPrivacyPolicyVersion\": -1,\n    \"isTrackingEnable\": true,\n"
            "    \"isDoNotSellMyInformation\": false,\n    \"isSoundEnable\": true,\n"
            "    \"isVibrationEnable\": true,\n    \"country\": \"\"\n}");
  EXPECT_THAT(recorder.Lines(), ElementsAre(kBuildRefused, kSaveStart, kSaveDone));
  // The trailing dot leaves out user_data.json itself but catches names built on it, such as
  // user_data.json.tmp.
  EXPECT_TRUE(FilesStartingWith("user_data.json.").empty()) << "no temporary file is left behind";
}

TEST_F(UserDataStoreTest, ExistingFilesAreReadIntoTheRecord) {
  struct Case {
    const char* name;
    const char* text;
    UserDataInfo expected;
  };
  // A key the file lacks reads as 0, false or "", not as its reset default.
  const UserDataInfo soundOff = UserDataInfo::Empty();
  UserDataInfo vibrationOff;
  vibrationOff.isVibrationEnable = false;
  UserDataInfo everything;
  // Each value differs from its reset default, so a field the build failed to fill would be
  // noticed.
  everything = {3, false, true, false, false, "JP"};
  const Case cases[] = {
      {"sound off, nothing else", R"({"isSoundEnable": false})", soundOff},
      {"no vibration key: vibration off",
       R"({"consentPrivacyPolicyVersion": -1, "isTrackingEnable": true, "isDoNotSellMyInformation": false,
           "isSoundEnable": true, "country": ""})",
       vibrationOff},
      {"every key, one unknown",
       R"({"consentPrivacyPolicyVersion": 3, "isTrackingEnable": false, "isDoNotSellMyInformation": true,
           "isSoundEnable": false, "isVibrationEnable": false, "country": "JP", "extra": {}})",
       everything},
      {"byte-order mark", "\xEF\xBB\xBF{\"isSoundEnable\": false}", soundOff},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(c.text);
    // A new store per case, because the previous one still holds the earlier record and its load
    // flag.
    GDDUserData store(runner.Runner());
    EXPECT_EQ(runner.Pending(), 0u) << "an existing file is not rewritten at creation";
    LogRecorder recorder;
    store.Build();
    EXPECT_TRUE(store.IsRunning());
    runner.RunAll();
    EXPECT_FALSE(store.IsRunning());
    EXPECT_TRUE(store.IsLoadCompleted());
    EXPECT_EQ(store.GetUserDataInfo(), c.expected);
    EXPECT_EQ(store.IsSoundEnable(), c.expected.isSoundEnable);
    EXPECT_EQ(store.IsVibrationEnable(), c.expected.isVibrationEnable);
    // The unknown key and the byte-order mark are passed over in parsing, yet stay in the file,
    // since a build that succeeds starts no save of its own.
    EXPECT_EQ(FileText(), c.text) << "reading leaves the file as it was";
    EXPECT_THAT(recorder.Lines(), ElementsAre(kBuildStart, kBuildDone));
  }
}

TEST_F(UserDataStoreTest, WronglyTypedValuesAreLoggedAndCountAsMissing) {
  WriteFile(R"({"isSoundEnable": "yes", "isVibrationEnable": true})");
  GDDUserData store(runner.Runner());
  LogRecorder recorder;
  store.Build();
  runner.RunAll();
  UserDataInfo expected = UserDataInfo::Empty();
  expected.isVibrationEnable = true;
  EXPECT_EQ(store.GetUserDataInfo(), expected);
  // A bad value costs only itself. The build still ends as done, with no copy set aside and no
  // save started, unlike text that cannot be parsed at all.
  EXPECT_THAT(recorder.Lines(),
              ElementsAre(kBuildStart,
                          Line{LogLevel::Error, "[GDDUserData] " + FilePath().string() +
                                                    ": \"isSoundEnable\" is a string, not a boolean; read as false"},
                          kBuildDone));
}

TEST_F(UserDataStoreTest, UnreadableFileIsKeptAsideAndTheDefaultsWritten) {
  struct Case {
    const char* name;
    std::string bytes;
    // Compared as the start of the log line, because in the parse error cases the parser's own
    // wording follows.
    std::string reason;
  };
  const std::string path = FilePath().string();
  // The last case is one byte over the limit: 1024 * 1024 + 1 = 1048577. It holds nothing but
  // spaces, which would also be a parse error, so getting the size message shows that the size is
  // checked before the content is parsed.
  const Case cases[] = {
      {"invalid JSON", "{\"isSoundEnable\": fa", "[GDDUserData] " + path + " is not valid user data: "},
      {"empty file (an old half-written save)", "", "[GDDUserData] " + path + " is not valid user data: "},
      {"not an object", "[false]",
       "[GDDUserData] " + path + " is not valid user data: the top level is an array, not an object"},
      {"not UTF-8", "{\"country\": \"\xff\xfe\"}",
       "[GDDBuilder] cannot read " + path + ": the file is not valid UTF-8"},
      {"too large", std::string(1024 * 1024 + 1, ' '),
       "[GDDBuilder] cannot read " + path + ": 1048577 bytes, over the 1048576 byte limit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the copy kept in the round before; otherwise the count of kept files below would
    // grow with each case.
    fs::remove_all(SaveDir());
    WriteFile(c.bytes);
    GDDUserData store(runner.Runner());
    store.SetSoundEnable(false);
    store.ResetData();  // what start-up holds: the reset defaults
    LogRecorder recorder;
    store.Build();
    // Runs the failed build and also the save of the defaults, which the build starts by itself;
    // the test never calls Save.
    runner.RunAll();
    EXPECT_FALSE(store.IsRunning());
    EXPECT_FALSE(store.IsLoadCompleted());
    EXPECT_EQ(store.GetUserDataInfo(), UserDataInfo{});
    EXPECT_EQ(FileText(), UserDataJson::Write(UserDataInfo{})) << "the defaults are written";

    const std::vector<fs::path> kept = FilesStartingWith("user_data.json.corrupt-");
    // ASSERT here and for the number of log lines, since both lists are indexed right after and a
    // shorter one would be read past its end.
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(datatest::ReadAll(kept[0]), c.bytes) << "the bad file is kept as it was";

    const std::vector<Line> lines = recorder.Lines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], kBuildStart);
    EXPECT_EQ(lines[1].level, LogLevel::Error);
    EXPECT_THAT(lines[1].text, StartsWith(c.reason));
    // The kept file's name has an ending the test cannot know beforehand, so the expected message
    // takes it from the folder listing.
    EXPECT_EQ(lines[2], (Line{LogLevel::Warning, "[GDDBuilder] the unreadable file was kept as " +
                                                     kept[0].string() + "; " + path + " is written anew"}));
    EXPECT_EQ(lines[3], kSaveStart);
    EXPECT_EQ(lines[4], kSaveDone);
  }
}

TEST_F(UserDataStoreTest, FileDeletedBeforeTheBuildIsWrittenAgain) {
  WriteFile(R"({"isSoundEnable": false})");
  // The file has to exist at this point. Without it the constructor would queue a save of the
  // defaults, and the Build below would be refused.
  GDDUserData store(runner.Runner());
  store.DeleteDataFile();
  EXPECT_FALSE(fs::exists(FilePath()));
  EXPECT_TRUE(store.IsInitialized()) << "flags are untouched";
  LogRecorder recorder;
  store.Build();
  runner.RunAll();
  EXPECT_FALSE(store.IsRunning());
  EXPECT_EQ(FileText(), UserDataJson::Write(UserDataInfo{}));
  EXPECT_TRUE(FilesStartingWith("user_data.json.corrupt-").empty()) << "nothing to keep";
  // Compared with the unreadable files above, the warning about a kept copy is absent, because
  // there was no file to move aside. The end of the error line is the system's own text for a
  // missing file.
  EXPECT_THAT(recorder.Lines(),
              ElementsAre(kBuildStart,
                          Line{LogLevel::Error, "[GDDBuilder] cannot read " + FilePath().string() +
                                                    ": cannot open: No such file or directory"},
                          kSaveStart, kSaveDone));

  fs::remove_all(SaveDir());
  store.DeleteDataFile();  // no folder: nothing happens
  EXPECT_FALSE(fs::exists(SaveDir()));
}

TEST_F(UserDataStoreTest, SavesRequestedWhileSavingEndWithTheLastValue) {
  GDDUserData store(runner.Runner());
  // Finishes the save of the defaults, so that the first Save below meets an idle store and is
  // accepted.
  runner.RunAll();
  LogRecorder recorder;

  store.SetSoundEnable(false);
  store.Save();
  store.SetSoundEnable(true);  // switched back while the first save is still writing
  store.Save();
  EXPECT_TRUE(store.IsRunning());
  runner.RunAll();
  EXPECT_FALSE(store.IsRunning());
  EXPECT_TRUE(FileRecord().isSoundEnable) << "the file caught up with memory";
  // One refusal for the second Save, then two complete saves: the accepted one and the follow-up
  // that makes up for the refused one.
  EXPECT_THAT(recorder.Lines(), ElementsAre(kSaveRefused, kSaveStart, kSaveDone, kSaveStart, kSaveDone));

  // Several requests meanwhile give one more save, with the last state.
  recorder.Clear();
  // Taken before the four Save calls that follow. The first is accepted and the other three are
  // refused, yet they lead to two writes in total and just one submitted job.
  const std::size_t jobsBefore = runner.Submitted();
  store.SetVibrationEnable(false);
  store.Save();
  for (const char* country : {"JP", "US", "GB"}) {
    store.SetCountry(country);
    store.Save();
  }
  runner.RunAll();
  EXPECT_EQ(runner.Submitted(), jobsBefore + 1) << "the follow-up runs in the same operation";
  EXPECT_EQ(FileRecord(), store.GetUserDataInfo());
  EXPECT_EQ(FileRecord().country, "GB");
  EXPECT_THAT(recorder.Lines(), ElementsAre(kSaveRefused, kSaveRefused, kSaveRefused, kSaveStart, kSaveDone,
                                            kSaveStart, kSaveDone));
}

TEST_F(UserDataStoreTest, SaveRequestedDuringABuildRewritesTheLoadedRecordAfterIt) {
  WriteFile(R"({"isSoundEnable": false})");
  GDDUserData store(runner.Runner());
  LogRecorder recorder;
  store.Build();
  store.SetVibrationEnable(false);  // replaced by the build, which loads the whole record
  store.Save();
  runner.RunAll();
  EXPECT_FALSE(store.IsRunning());
  const UserDataInfo loaded = UserDataInfo::Empty();  // the file holds sound off and nothing else
  EXPECT_EQ(store.GetUserDataInfo(), loaded);
  // The file began with a single key, so finding all six shows that the save ran after the build,
  // with the record the build had loaded.
  EXPECT_EQ(FileText(), UserDataJson::Write(loaded)) << "file and memory agree, all six keys written";
  EXPECT_THAT(recorder.Lines(), ElementsAre(kSaveRefused, kBuildStart, kBuildDone, kSaveStart, kSaveDone));
}

TEST_F(UserDataStoreTest, FailedWriteIsLoggedLeavesTheOldFileAndEnds) {
  GDDUserData store(runner.Runner());
  runner.RunAll();
  const std::string before = FileText();
  // A folder occupying the temporary name makes the save fail before user_data.json itself is
  // touched.
  fs::create_directory(SaveDir() / "user_data.json.tmp");  // the temporary file cannot be created
  LogRecorder recorder;
  store.SetSoundEnable(false);
  store.Save();
  runner.RunAll();
  EXPECT_FALSE(store.IsRunning());
  EXPECT_EQ(FileText(), before);
  // The list ends with the error: a failed save logs no done line and is not tried again by
  // itself.
  EXPECT_THAT(
      recorder.Lines(),
      ElementsAre(kSaveStart, Line{LogLevel::Error, "[GDDBuilder] cannot write " + FilePath().string() +
                                                        ".tmp: cannot create: Is a directory"}));
  // fs::remove deletes a folder only when it is empty, which this one still is.
  fs::remove(SaveDir() / "user_data.json.tmp");
  store.Save();  // a later save is accepted again
  runner.RunAll();
  // The change made before the failed save was still in memory, so the second Save writes it
  // without another setter call.
  EXPECT_FALSE(FileRecord().isSoundEnable);
}

// A builder that is never initialised.
class BareBuilder : public GDDBuilder {
 public:
  explicit BareBuilder(JobRunner runner) : GDDBuilder(std::move(runner)) {}
};

TEST_F(UserDataStoreTest, BuildAndSaveBeforeInitializeAreRefused) {
  BareBuilder builder(runner.Runner());
  LogRecorder recorder;
  builder.Build();
  builder.Save();
  EXPECT_FALSE(builder.IsInitialized());
  EXPECT_FALSE(builder.IsRunning());
  // Zero submitted jobs shows that the refusal comes before the runner is involved at all.
  EXPECT_EQ(runner.Submitted(), 0u);
  EXPECT_THAT(recorder.Lines(),
              ElementsAre(Line{LogLevel::Warning, "[GDDBuilder] 未初期化状態でBuildが実行されました"},
                          Line{LogLevel::Warning, "[GDDBuilder] 未初期化状態でSaveが実行されました"}));
}

TEST_F(UserDataStoreTest, SettersChangeMemoryOnlyUntilSaved) {
  engine::Runtime runtime;
  // The scene starts without objects, so the first consent update finds no SerializeGameDef and
  // has to take its error path.
  runtime.RegisterScene("Main", [](engine::Scene&) { return true; });
  runtime.LoadSceneNow("Main");
  GDDUserData store(runner.Runner());
  runner.RunAll();

  {
    LogRecorder recorder;
    store.UpdateConsentPrivacyPolicyVersion();
    EXPECT_THAT(recorder.Lines(), ElementsAre(Line{LogLevel::Error,
                                                   "[GDDUserData] no SerializeGameDef is loaded: "
                                                   "the consent version is left unchanged"}));
    // Nothing has changed the version yet, so this also ties the constant to the record's reset
    // default of -1.
    EXPECT_EQ(store.ConsentPrivacyPolicyVersion(), GameDef::InvalidPrivacyPolicyVersion);
  }
  // UpdateConsentPrivacyPolicyVersion takes no argument; it copies the version, here 4, from the
  // component that holds these values.
  SerializeGameDef::Values values;
  values.privacyPolicyVersion = 4;
  engine::CreateObject("Settings").AddComponent<SerializeGameDef>()->SetValues(values);

  store.UpdateConsentPrivacyPolicyVersion();
  store.SetCountry("JP");
  store.SetTrackingEnable(false);
  store.SetDoNotSellMyInformation(true);
  store.SetSoundEnable(false);
  store.SetVibrationEnable(false);
  // Filled by position: consent version, tracking, do not sell, sound, vibration, country. Four
  // neighbouring booleans make a swapped pair easy to miss, so a new field must be placed with
  // care.
  const UserDataInfo expected{4, false, true, false, false, "JP"};
  EXPECT_EQ(store.GetUserDataInfo(), expected);
  EXPECT_EQ(store.ConsentPrivacyPolicyVersion(), 4);
  EXPECT_FALSE(store.IsTrackingEnable());
  EXPECT_TRUE(store.IsDoNotSellMyInformation());
  EXPECT_EQ(store.Country(), "JP");
  EXPECT_EQ(FileRecord(), UserDataInfo{}) << "nothing is written before Save";
  EXPECT_EQ(store.GDDData(), UserDataJson::ToJson(expected));
  EXPECT_EQ(store.GDDDataList(), std::nullopt);

  store.Save();
  runner.RunAll();
  EXPECT_EQ(FileRecord(), expected);

  // A second store on the same file. As the file exists, creation queues no save and Build is
  // accepted at once; what it loads can only have come from the disk.
  GDDUserData reopened(runner.Runner());
  reopened.Build();
  runner.RunAll();
  EXPECT_EQ(reopened.GetUserDataInfo(), expected);
}

TEST_F(UserDataStoreTest, WorkerSavesKeepUpWithMainThreadChanges) {
  // The shared thread pool this time: requests land while real saves are writing. The build
  // replaces the whole record when it parses, so the changes begin once it has ended.
  GDDUserData store;
  // Waits out the save of the defaults that the constructor started; a Build before its end would
  // be refused.
  ASSERT_TRUE(datatest::WaitFor([&] { return !store.IsRunning(); }));
  store.Build();
  ASSERT_TRUE(datatest::WaitFor([&] { return !store.IsRunning(); }));
  ASSERT_TRUE(store.IsLoadCompleted());
  // The last round is i = 199: an odd number, so sound ends switched off, and the country ends as
  // "C199".
  for (int i = 0; i < 200; ++i) {
    store.SetSoundEnable(i % 2 == 0);
    store.SetCountry("C" + std::to_string(i));
    // Each call either finds the store idle and starts a save or finds it busy and is made up for
    // later. Timing decides which, so no log lines are compared here.
    store.Save();
    (void)store.IsVibrationEnable();  // reads while the worker may be writing the record
  }
  // IsRunning stays true through a follow-up save, as that belongs to the same operation.
  // Comparing without this wait could catch the file one save behind memory.
  ASSERT_TRUE(datatest::WaitFor([&] { return !store.IsRunning(); }));
  EXPECT_EQ(FileRecord(), store.GetUserDataInfo());
  EXPECT_EQ(store.Country(), "C199");
  EXPECT_TRUE(FilesStartingWith("user_data.json.").empty());
}

}  // namespace
