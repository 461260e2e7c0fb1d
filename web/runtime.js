// The page's side of the runtime, run before main(): where the content and the persistent folder
// are, and keeping the persistent folder in IndexedDB.
//
// User data, the analytics id and the attribution state are written the desktop's way (a temporary
// file renamed over the old one); each rename into the folder is followed by a sync to IndexedDB,
// which stores the folder's changed files in one transaction, so a reload sees the old file or
// the new one, never half of one.
Module.preRun = Module.preRun || [];
Module.preRun.push(() => {
  const folder = "/persistent";
  ENV.SQUADSURGE_ASSETS = "/assets";
  FS.mkdir(folder);
  FS.mount(IDBFS, {}, folder);

  let syncing = false;
  let again = false;
  const sync = () => {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, (error) => {
      syncing = false;
      if (error) console.warn("storage: could not save to IndexedDB: " + error);
      if (again) { again = false; sync(); }
      else if (Module.onStorageSynced) Module.onStorageSynced();
    });
  };
  const rename = FS.rename;
  FS.rename = function (from, to) {
    const result = rename.apply(this, arguments);
    if (String(to).startsWith(folder + "/")) sync();
    return result;
  };
  Module.syncStorage = sync;
  Module.storageIdle = () => !syncing && !again;

  addRunDependency("persistent-folder");
  FS.syncfs(true, (error) => {
    if (error && Module.onStorageUnavailable) Module.onStorageUnavailable(String(error));
    removeRunDependency("persistent-folder");
  });
});
