#pragma once

#include <grp.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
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

  // Runs `body` in a child process that is not root (root may write any file whatever its
  // permissions), giving it the test's directory; returns what the body reported, empty when
  // all was well. Gives the directory to everyone first, so that the child may create files.
  std::string InChildWithoutRoot(const std::function<std::string()>& body) {
    fs::permissions(dir, fs::perms::all);
    int fds[2];
    if (::pipe(fds) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(fds[0]);
      constexpr uid_t kNobody = 65534;
      if (::geteuid() == 0 &&
          (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
        _exit(3);
      }
      const std::string report = body();
      const bool sent =
          ::write(fds[1], report.data(), report.size()) == static_cast<ssize_t>(report.size());
      _exit(sent ? 0 : 4);
    }
    ::close(fds[1]);
    std::string report;
    char buffer[512];
    for (ssize_t got; (got = ::read(fds[0], buffer, sizeof buffer)) > 0;) {
      report.append(buffer, static_cast<size_t>(got));
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      report += " (the child ended with status " + std::to_string(status) + ")";
    }
    return report;
  }

  fs::path dir;
  platform::Logger log;
  std::vector<std::pair<platform::LogLevel, std::string>> lines;
};

}  // namespace hoopcraft::testing
