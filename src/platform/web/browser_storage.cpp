/*
 * Keeps a mounted folder in step with IndexedDB through FS.syncfs, whose answers arrive later in
 * static functions that are handed `this`. Load reads the store in; Flush counts each request and
 * starts a write only when none is running. Flushed starts the next write if requests came in
 * meanwhile.
 */
#include "platform/web/browser_storage.h"

#include <emscripten.h>

namespace hoopcraft::platform {

BrowserStorage::BrowserStorage(std::string folder) : _folder(std::move(folder)) {}

void BrowserStorage::Load(std::function<void(bool)> ready) {
  _ready = std::move(ready);
  // clang-format off
  EM_ASM({
    const folder = UTF8ToString($0);
    if (!FS.analyzePath(folder).exists) FS.mkdir(folder);
    FS.mount(IDBFS, {}, folder);
    FS.syncfs(true, function(error) {
      if (error) console.error("hoopcraft: cannot read the saves from IndexedDB:", error);
      dynCall("vii", $1, [$2, error ? 1 : 0]);
    });
  }, _folder.c_str(), &BrowserStorage::Loaded, this);
  // clang-format on
}

void BrowserStorage::Loaded(BrowserStorage* self, int failed) {
  if (auto ready = std::move(self->_ready)) ready(failed == 0);
}

void BrowserStorage::Flush() {
  ++_status.flushes;
  _status.writing = true;
  if (!_flushing) StartFlush();
}

void BrowserStorage::StartFlush() {
  _flushing = true;
  _covering = _status.flushes;
  // clang-format off
  EM_ASM({
    FS.syncfs(false, function(error) {
      if (error) console.error("hoopcraft: cannot write the saves to IndexedDB:", error);
      dynCall("vii", $0, [$1, error ? 1 : 0]);
    });
  }, &BrowserStorage::Flushed, this);
  // clang-format on
}

void BrowserStorage::Flushed(BrowserStorage* self, int failed) {
  Status& status = self->_status;
  if (failed != 0) ++status.failed;
  // A flush writes every change made before it started; later ones need another.
  status.written = self->_covering;
  // Cleared before StartFlush, which sets it again for a follow-up write.
  self->_flushing = false;
  // With three requests during the first write, flushes is 4 and written 1; one more write covers
  // all four.
  status.writing = status.written < status.flushes;
  if (status.writing) self->StartFlush();
}

}  // namespace hoopcraft::platform
