#pragma once

#include <string>

namespace hoopcraft::platform {

// A system library opened when the game first needs it rather than linked to the program.
// Every linked library is loaded and relocated before main, on every launch, whether the run
// uses it or not: libcurl and libnotify with what they bring (TLS, Kerberos, GIO) cost the
// start-up some milliseconds each, for an HTTP request or a reminder that comes, if at all,
// long after the first frame.
//
// A library is opened once for the process, by its file name (its soname), and never closed:
// a worker thread left hanging in it when the game ends must not find its code gone. Open and
// Find are safe from any thread. The desktop's: the browser build links everything it has.
class DynamicLibrary {
 public:
  // The library named `soname` ("libcurl.so.4"), opened on the first call for that name; later
  // calls give the same one, opened or not.
  static const DynamicLibrary& Open(const std::string& soname);

  bool Loaded() const { return _handle != nullptr; }
  // Why the library could not be opened, naming it; empty when it is loaded.
  const std::string& Error() const { return _error; }

  // Points `function` at the library's function `symbol` (or at one of a library it brought
  // in); false, with `function` null, when there is none or the library is not loaded.
  template <class Function>
  bool Find(const char* symbol, Function*& function) const {
    function = reinterpret_cast<Function*>(Address(symbol));
    return function != nullptr;
  }

 private:
  explicit DynamicLibrary(const std::string& soname);
  void* Address(const char* symbol) const;

  void* _handle = nullptr;
  std::string _error;
};

}  // namespace hoopcraft::platform
