#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace hoopcraft::platform {

// A store file on disk together with the -wal and -shm files SQLite keeps next to it.
//
// The header is examined with plain file reads before SQLite sees the file: SQLite opens a
// garbage or empty file without complaint, and closing a foreign database can rewrite it
// (checkpointing its log), whereas a file that is set aside must keep its bytes.
class StoreFile {
 public:
  enum class State { Missing, Ours, Unusable };
  struct Examination {
    State state = State::Missing;
    std::string problem;  // for Unusable: what is wrong, as a phrase after the file's path
  };

  explicit StoreFile(std::filesystem::path path) : _path(std::move(path)) {}

  const std::filesystem::path& Path() const { return _path; }
  std::filesystem::path Companion(std::string_view suffix) const;
  bool HasCompanions() const;

  Examination Examine(uint32_t applicationId) const;

  // Renames the file and whichever companions exist to `<name>.<tag>-<UTC time>[-n]` (the
  // companions keep their suffixes, so SQLite can still open the copy with its log), never
  // over an existing file. Returns the new path of the main file.
  std::filesystem::path MoveAside(std::string_view tag, std::error_code& error) const;

  // Makes renames and creations in the file's directory survive a power cut.
  void SyncDirectory() const;

 private:
  std::filesystem::path FreeAsideName(std::string_view tag) const;
  bool AnyExists(const std::filesystem::path& base) const;

  std::filesystem::path _path;
};

}  // namespace hoopcraft::platform
