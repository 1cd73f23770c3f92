#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace hoopcraft {

// Where the game keeps save.db, prefs.db and hoopcraft.log.
class DataDirectory {
 public:
  // The environment variables that choose the directory; an empty value counts as unset.
  struct Environment {
    std::optional<std::string> hoopcraftDataDir;  // HOOPCRAFT_DATA_DIR
    std::optional<std::string> xdgDataHome;       // XDG_DATA_HOME
    std::optional<std::string> home;              // HOME

    static Environment FromProcess();
  };

  struct Choice {
    std::filesystem::path path;
    // Empty when the directory exists (or was created) and is usable.
    std::string error;
    bool Ok() const { return error.empty(); }
  };

  DataDirectory() = delete;

  // The flag, else $HOOPCRAFT_DATA_DIR, else $XDG_DATA_HOME/hoopcraft, else
  // $HOME/.local/share/hoopcraft. Relative paths are kept as given.
  static std::optional<std::filesystem::path> Locate(const std::optional<std::string>& flag,
                                                     const Environment& environment);

  // Locates the directory and creates it (with its parents) when missing.
  static Choice Prepare(const std::optional<std::string>& flag, const Environment& environment);
};

}  // namespace hoopcraft
