#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/log/logger.h"

namespace hoopcraft::testing {

namespace fs = std::filesystem;

// A fresh directory for one test's store files, removed afterwards, and a logger whose lines
// the test can read (and which keeps them off stderr).
class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "hoopcraft-store-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    log.SetStderrEnabled(false);
    log.AddSink([this](platform::LogLevel level, std::string_view line) {
      lines.emplace_back(level, std::string(line));
    });
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }

  std::vector<std::string> LinesAt(platform::LogLevel level) const {
    std::vector<std::string> found;
    for (const auto& [lineLevel, text] : lines)
      if (lineLevel == level) found.push_back(text);
    return found;
  }
  // Warnings and errors: what a clean open must not produce.
  std::vector<std::string> Complaints() const {
    std::vector<std::string> found = LinesAt(platform::LogLevel::Warning);
    for (std::string& line : LinesAt(platform::LogLevel::Error)) found.push_back(std::move(line));
    return found;
  }

  static void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  static std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // Compares file contents without printing them: a failure shows the sizes only.
  static ::testing::AssertionResult HoldsBytes(const fs::path& path, const std::string& bytes) {
    std::string found = ReadFile(path);
    if (found == bytes) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << path << " holds " << found.size() << " bytes that differ from the " << bytes.size()
           << " expected";
  }

  fs::path dir;
  platform::Logger log;
  std::vector<std::pair<platform::LogLevel, std::string>> lines;
};

}  // namespace hoopcraft::testing
