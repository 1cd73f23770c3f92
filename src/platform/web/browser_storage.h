#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace hoopcraft::platform {

// The browser build's data directory: a folder of emscripten's in-memory file system whose
// files are kept in the browser's IndexedDB (IDBFS), so that saves outlive a reload and a
// closed tab. The game reads and writes plain files there; Flush hands what changed to
// IndexedDB, a few milliseconds of the browser's own work after the call.
//
//   BrowserStorage storage("/hoopcraft");
//   storage.Load([&](bool ok) { ... open the stores ... });
//   storage.Flush();  // after every save (StoreOptions::written)
//
// One Flush at a time runs; a Flush asked for meanwhile runs once the one under way is done,
// so the last change is always written. The object must live as long as the page.
class BrowserStorage {
 public:
  struct Status {
    uint64_t flushes = 0;  // asked for
    uint64_t written = 0;  // finished, failed ones included
    uint64_t failed = 0;
    bool writing = false;  // one is under way or waiting
  };

  explicit BrowserStorage(std::string folder);
  BrowserStorage(const BrowserStorage&) = delete;
  BrowserStorage& operator=(const BrowserStorage&) = delete;

  const std::string& Folder() const { return _folder; }
  // Mounts the folder and fills it with what IndexedDB holds, then calls `ready` from the
  // browser's event loop, with false when IndexedDB could not be read (the folder is then
  // empty, and still written to IndexedDB by each Flush).
  void Load(std::function<void(bool ok)> ready);
  void Flush();
  const Status& GetStatus() const { return _status; }

 private:
  static void Loaded(BrowserStorage* self, int failed);
  static void Flushed(BrowserStorage* self, int failed);
  void StartFlush();

  std::string _folder;
  std::function<void(bool)> _ready;
  Status _status;
  bool _flushing = false;
  // The flushes asked for when the one under way started.
  uint64_t _covering = 0;
};

}  // namespace hoopcraft::platform
