#pragma once

#include <cstdint>
#include <string>

struct sqlite3_stmt;

namespace hoopcraft::platform {

// A value as a store file holds it: the type name saved with it and SQLite's own value, which a
// hand edit or another program may have made anything at all.
struct StoredValue {
  enum class Kind { Null, Integer, Real, Text, Blob };

  std::string type;
  Kind kind = Kind::Null;
  int64_t integer = 0;
  double real = 0;
  std::string bytes;  // Text and Blob

  // The type column `typeColumn` and the value column after it.
  static StoredValue FromColumns(sqlite3_stmt* statement, int typeColumn);

  // The value as a log line shows it: numbers as they are, text quoted with anything but
  // printable ASCII escaped and cut after 80 characters.
  std::string Shown() const;
};

}  // namespace hoopcraft::platform
