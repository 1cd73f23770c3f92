/*
 * Picks the directory for the game's files and makes sure it can be used. FromProcess copies the
 * environment into a plain struct, so Locate only chooses between its arguments and touches no
 * disk. Prepare calls Locate, then checks or creates the result, and reports trouble as text in
 * Choice.
 */
#include "app/data_directory.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace hoopcraft {
namespace {

// Turns an empty string into "not given", so that an empty flag or variable falls through to the
// next source.
std::optional<std::string> Given(const std::optional<std::string>& value) {
  if (value && !value->empty()) return value;
  return std::nullopt;
}

std::optional<std::string> FromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

}  // namespace

DataDirectory::Environment DataDirectory::Environment::FromProcess() {
  return Environment{FromEnvironment("HOOPCRAFT_DATA_DIR"), FromEnvironment("XDG_DATA_HOME"),
                     FromEnvironment("HOME")};
}

std::optional<std::filesystem::path> DataDirectory::Locate(const std::optional<std::string>& flag,
                                                           const Environment& environment) {
  if (auto dir = Given(flag)) return std::filesystem::path(*dir);
  if (auto dir = Given(environment.hoopcraftDataDir)) return std::filesystem::path(*dir);
  // The flag and HOOPCRAFT_DATA_DIR name the directory itself, while this base is shared with
  // other programs and needs the game's own folder: /data gives /data/hoopcraft.
  if (auto dir = Given(environment.xdgDataHome)) return std::filesystem::path(*dir) / "hoopcraft";
  if (auto dir = Given(environment.home)) {
    return std::filesystem::path(*dir) / ".local" / "share" / "hoopcraft";
  }
  return std::nullopt;
}

DataDirectory::Choice DataDirectory::Prepare(const std::optional<std::string>& flag,
                                             const Environment& environment) {
  const std::optional<std::filesystem::path> located = Locate(flag, environment);
  if (!located) {
    return {{}, "no data directory: give --data-dir, or set HOOPCRAFT_DATA_DIR or HOME"};
  }
  // The path stays filled in even when an error follows, so callers must ask Ok() rather than test
  // the path.
  Choice choice{*located, {}};
  const std::string shown = "data directory " + choice.path.string();
  std::error_code error;
  if (!std::filesystem::is_directory(choice.path, error)) {
    if (std::filesystem::exists(choice.path, error)) {
      choice.error = shown + ": exists and is not a directory";
      return choice;
    }
    std::filesystem::create_directories(choice.path, error);
    if (error) {
      choice.error = shown + ": cannot be created (" + error.message() + ")";
      return choice;
    }
  }
  // The stores would otherwise fail later, with a less clear message.
  if (::access(choice.path.c_str(), W_OK | X_OK) != 0) {
    // Making files in a directory takes both write and search permission, hence both bits. access
    // reports through errno, not through the error_code used above.
    choice.error = shown + ": cannot be written (" + std::generic_category().message(errno) + ")";
  }
  return choice;
}

}  // namespace hoopcraft
