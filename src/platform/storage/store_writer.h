#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "platform/log/logger.h"
#include "platform/storage/store_value_type.h"

struct sqlite3;
struct sqlite3_stmt;

namespace hoopcraft::platform {

// Writes a store's changes to its file, in the order given, each change whole or not at all, in
// transactions committed with synchronous=FULL (a change survives a kill of the game and a power
// cut once written). Changes that queue up while a transaction is written go in the next one
// together, so that a burst of saves costs one sync.
// Either on the caller's thread (Inline) or on a thread of its own (Threaded), so that the game
// never waits for the disk. Before a row replaces a value that does not read as the row's type,
// the old row is copied into the table set_aside.
//
// It never logs (the logger belongs to the game's thread): what it has to say waits in
// TakeMessages.
class StoreWriter {
 public:
  enum class Mode { Inline, Threaded };

  struct Row {
    std::string key;
    StoreValueType type = StoreValueType::Int32;
    int64_t integer = 0;  // Int32, Int64, Bool
    std::string text;     // String
    bool erase = false;   // deletes the key instead
  };
  using Change = std::vector<Row>;

  struct Message {
    LogLevel level;
    std::string line;
  };

  // Takes the open connection of a checked store file. Empty, with `problem` set, when its
  // statements cannot be prepared.
  // `written` (may be empty) runs after each committed transaction, on the writing thread.
  static std::unique_ptr<StoreWriter> Create(sqlite3* db, std::string file, Mode mode,
                                             std::chrono::milliseconds window,
                                             std::function<void()> written, std::string& problem);
  // Writes whatever is queued, then closes the file (which folds its log into it).
  ~StoreWriter();
  StoreWriter(const StoreWriter&) = delete;
  StoreWriter& operator=(const StoreWriter&) = delete;

  // Inline: writes the change now. Threaded: queues it and returns at once, unless a change
  // queued more than `window` ago is still not written (a disk that slow would otherwise let a
  // power cut take more than the last moment's saves).
  void Submit(Change change);
  // Whether changes are queued or being written.
  bool Busy();
  void WaitUntilWritten();
  std::vector<Message> TakeMessages();

 private:
  struct Statements;
  struct Queued {
    Change change;
    std::chrono::steady_clock::time_point since;
  };

  StoreWriter(sqlite3* db, std::unique_ptr<Statements> statements, std::string file, Mode mode,
              std::chrono::milliseconds window, std::function<void()> written);
  void Run();
  // Writes the changes in one transaction, each whole or not at all; what happened goes to
  // `messages`.
  void Write(std::span<const Change> changes, std::vector<Message>& messages);
  void WriteChange(const Change& change, std::vector<Message>& messages);
  bool WriteRow(const Row& row, std::vector<Message>& messages);
  bool KeepAsideWhatRowReplaces(const Row& row, std::vector<Message>& messages);

  sqlite3* _db;
  std::unique_ptr<Statements> _statements;
  std::string _file;
  std::chrono::milliseconds _window;
  std::function<void()> _afterCommit;

  std::mutex _mutex;
  std::condition_variable _changed;
  std::deque<Queued> _queue;
  std::optional<std::chrono::steady_clock::time_point> _writingSince;
  uint64_t _submitted = 0;
  uint64_t _written = 0;
  std::vector<Message> _messages;
  bool _stopping = false;
  std::thread _thread;  // last: starts once everything above is set
};

}  // namespace hoopcraft::platform
