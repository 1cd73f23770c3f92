/*
 * Decides whether the file at a path can be used as a store, and moves an unusable one aside
 * without opening it through SQLite. Examination reads the first 100 bytes and checks length,
 * magic and application id in that order, giving a state plus a phrase that callers put after the
 * path in a log line. Moving aside picks a name free for the main file and both companions,
 * renames what exists, then syncs the directory. The object holds nothing but the path, so each
 * answer reflects the disk at the moment of the call.
 */
#include "platform/storage/store_file.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>

namespace hoopcraft::platform {
namespace {

namespace fs = std::filesystem;

constexpr std::array<std::string_view, 2> kCompanionSuffixes = {"-wal", "-shm"};
constexpr size_t kHeaderSize = 100;
// The length is explicit because the magic ends in a NUL, which a plain literal conversion would
// drop, comparing 15 bytes instead of 16.
constexpr std::string_view kSqliteMagic{"SQLite format 3\0", 16};
constexpr size_t kApplicationIdOffset = 68;

// Looks at the link itself, so a dangling symlink still counts as occupying its name.
bool Exists(const fs::path& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
  fs::path result = path;
  result += std::string(suffix);
  return result;
}

std::string UtcStamp() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  std::array<char, 32> text{};
  std::strftime(text.data(), text.size(), "%Y%m%dT%H%M%SZ", &utc);
  return text.data();
}

// Going through unsigned char prevents sign extension of bytes from 0x80 up. Bytes 00 00 01 02
// give 258.
uint32_t BigEndian32(const char* bytes) {
  auto byte = [bytes](int i) {
    return static_cast<uint32_t>(static_cast<unsigned char>(bytes[i]));
  };
  return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}

// Fills `buffer` from the start of the file as far as the file goes; -1 (errno set) on failure.
ssize_t ReadPrefix(const fs::path& path, std::string& buffer) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  ssize_t total = 0;
  // A read may return fewer bytes than asked, so this repeats until the buffer is full or the file
  // ends; a 40-byte file yields 40.
  while (total < static_cast<ssize_t>(buffer.size())) {
    ssize_t got = ::read(fd, buffer.data() + total, buffer.size() - static_cast<size_t>(total));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) total = -1;
    if (got <= 0) break;
    total += got;
  }
  // close may overwrite errno, which Examine turns into the message for a failed read.
  int saved = errno;
  ::close(fd);
  errno = saved;
  return total;
}

StoreFile::Examination Unusable(std::string problem) {
  return {StoreFile::State::Unusable, std::move(problem)};
}

StoreFile::Examination ExamineHeader(const std::string& header, uint32_t applicationId) {
  if (header.empty()) return Unusable("is empty (0 bytes)");
  if (header.size() < kHeaderSize || header.compare(0, kSqliteMagic.size(), kSqliteMagic) != 0)
    return Unusable("is not an SQLite database");
  uint32_t found = BigEndian32(header.data() + kApplicationIdOffset);
  if (found != applicationId)
    return Unusable(
        fmt::format("is an SQLite database of another application (application id "
                    "{:#010x}, expected {:#010x})",
                    found, applicationId));
  return {StoreFile::State::Ours, {}};
}

}  // namespace

fs::path StoreFile::Companion(std::string_view suffix) const {
  return WithSuffix(_path, suffix);
}

bool StoreFile::HasCompanions() const {
  for (std::string_view suffix : kCompanionSuffixes)
    if (Exists(Companion(suffix))) return true;
  return false;
}

StoreFile::Examination StoreFile::Examine(uint32_t applicationId) const {
  std::error_code error;
  fs::file_status status = fs::status(_path, error);
  // Tested before the error, since a missing path may set that as well and would then be reported
  // as unusable.
  if (status.type() == fs::file_type::not_found) return {};
  if (error) return Unusable(fmt::format("cannot be examined ({})", error.message()));
  if (status.type() != fs::file_type::regular) return Unusable("is not a regular file");
  std::string header(kHeaderSize, '\0');
  ssize_t got = ReadPrefix(_path, header);
  if (got < 0) return Unusable(fmt::format("cannot be read ({})", std::strerror(errno)));
  // Cut to the bytes actually read; otherwise the zero padding would let a short file pass the
  // length check.
  header.resize(static_cast<size_t>(got));
  return ExamineHeader(header, applicationId);
}

bool StoreFile::AnyExists(const fs::path& base) const {
  if (Exists(base)) return true;
  for (std::string_view suffix : kCompanionSuffixes)
    if (Exists(WithSuffix(base, suffix))) return true;
  return false;
}

fs::path StoreFile::FreeAsideName(std::string_view tag) const {
  std::string stem = fmt::format("{}.{}-{}", _path.string(), tag, UtcStamp());
  fs::path candidate = stem;
  // If the stem is taken, tries stem-2, then stem-3. A leftover companion also rules a name out,
  // because rename would replace it.
  for (int n = 2; AnyExists(candidate); ++n) candidate = fmt::format("{}-{}", stem, n);
  return candidate;
}

fs::path StoreFile::MoveAside(std::string_view tag, std::error_code& error) const {
  error.clear();
  fs::path aside = FreeAsideName(tag);
  if (!Exists(_path) && !HasCompanions()) {
    error = std::make_error_code(std::errc::no_such_file_or_directory);
    return aside;
  }
  // The main file may be absent when only companions were left behind; they still move.
  if (Exists(_path)) fs::rename(_path, aside, error);
  for (std::string_view suffix : kCompanionSuffixes) {
    // Stops at the first failure, as a later successful rename would clear the error.
    if (error) break;
    if (Exists(Companion(suffix))) fs::rename(Companion(suffix), WithSuffix(aside, suffix), error);
  }
  if (!error) SyncDirectory();
  return aside;
}

void StoreFile::SyncDirectory() const {
  fs::path directory = _path.parent_path();
  // A bare file name has no parent path, so the current directory is synced.
  if (directory.empty()) directory = ".";
  int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace hoopcraft::platform
