/*
 * Copies a type and value pair out of a SQLite result row and renders it for a log line.
 * FromColumns goes by the storage class SQLite reports, not by the saved type name, so a mismatch
 * between the two is preserved. Shown then formats according to that kind.
 */
#include "platform/storage/stored_value.h"

#include <fmt/format.h>
#include <sqlite3.h>

namespace hoopcraft::platform {

namespace {

constexpr size_t kShownTextLength = 80;

// `data` must come from the column call made just before, since fetching text can convert the
// value and change its byte count. Null data gives an empty string; embedded zero bytes are kept.
std::string ColumnBytes(sqlite3_stmt* statement, int column, const void* data) {
  const auto size = static_cast<size_t>(sqlite3_column_bytes(statement, column));
  return data != nullptr ? std::string(static_cast<const char*>(data), size) : std::string();
}

}  // namespace

StoredValue StoredValue::FromColumns(sqlite3_stmt* statement, int typeColumn) {
  StoredValue value;
  const int column = typeColumn + 1;
  value.type = ColumnBytes(statement, typeColumn, sqlite3_column_text(statement, typeColumn));
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
      value.kind = Kind::Integer;
      value.integer = sqlite3_column_int64(statement, column);
      break;
    case SQLITE_FLOAT:
      value.kind = Kind::Real;
      value.real = sqlite3_column_double(statement, column);
      break;
    case SQLITE_TEXT:
      value.kind = Kind::Text;
      value.bytes = ColumnBytes(statement, column, sqlite3_column_text(statement, column));
      break;
    case SQLITE_BLOB:
      value.kind = Kind::Blob;
      value.bytes = ColumnBytes(statement, column, sqlite3_column_blob(statement, column));
      break;
    // SQL NULL keeps the default Kind::Null.
    default:
      break;
  }
  return value;
}

std::string StoredValue::Shown() const {
  switch (kind) {
    case Kind::Integer:
      return std::to_string(integer);
    case Kind::Real:
      return fmt::format("{}", real);
    case Kind::Null:
      return "null";
    case Kind::Blob:
      return fmt::format("a blob of {} bytes", bytes.size());
    case Kind::Text:
      break;
  }
  std::string shown = "\"";
  // The limit counts stored bytes, not output: a two-byte é uses 2 of the 80 yet shows as
  // \xc3\xa9.
  for (size_t i = 0; i < bytes.size() && i < kShownTextLength; ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte == '"' || byte == '\\') shown += '\\';
    if (byte >= 0x20 && byte < 0x7f) {
      shown += static_cast<char>(byte);
    } else {
      shown += fmt::format("\\x{:02x}", byte);
    }
  }
  return shown + (bytes.size() > kShownTextLength ? "\"..." : "\"");
}

}  // namespace hoopcraft::platform
