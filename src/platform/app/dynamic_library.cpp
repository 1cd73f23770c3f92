#include "platform/app/dynamic_library.h"

#include <dlfcn.h>

#include <map>
#include <memory>
#include <mutex>

namespace hoopcraft::platform {

DynamicLibrary::DynamicLibrary(const std::string& soname) {
  _handle = dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (_handle == nullptr) {
    const char* reason = dlerror();
    _error = soname + " could not be loaded: " + (reason != nullptr ? reason : "no reason given");
  }
}

const DynamicLibrary& DynamicLibrary::Open(const std::string& soname) {
  // The process's table of opened libraries: written only here, under the lock, and its
  // entries never change once made. Never destroyed, like the libraries, so that a thread still
  // running at exit may use what it found in them.
  static std::mutex lock;
  static auto* opened = new std::map<std::string, std::unique_ptr<const DynamicLibrary>>;
  const std::lock_guard guard(lock);
  auto& library = (*opened)[soname];
  if (!library) library.reset(new DynamicLibrary(soname));
  return *library;
}

void* DynamicLibrary::Address(const char* symbol) const {
  if (_handle == nullptr) return nullptr;
  return dlsym(_handle, symbol);
}

}  // namespace hoopcraft::platform
