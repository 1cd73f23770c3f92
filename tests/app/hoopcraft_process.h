#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace hoopcraft::testing {

// Runs the hoopcraft executable to completion (a 60 s timeout guards a hung run).
struct ProcessResult {
  int status = -1;
  std::string out;
  std::string err;
};

inline std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// A run's output, a line each.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

inline std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// `environment` holds NAME=value pairs; HOOPCRAFT_DATA_DIR points into a scratch directory
// unless given, so that no run touches the real user's data, and HOOPCRAFT_REMOTE_CONFIG_URL
// is empty unless given. `input` is the run's standard
// input (empty: none, so that a run waiting for input ends at once).
inline ProcessResult RunHoopcraft(const std::vector<std::string>& args,
                                  std::vector<std::string> environment = {},
                                  const std::string& input = {}) {
  TempDir scratch;
  bool dataDirGiven = false;
  for (const std::string& each : environment) {
    dataDirGiven = dataDirGiven || each.starts_with("HOOPCRAFT_DATA_DIR=");
  }
  if (!dataDirGiven)
    environment.push_back("HOOPCRAFT_DATA_DIR=" + (scratch.Path() / "data").string());
  // A remote configuration set for the person running the tests stays out of them.
  bool remoteConfigGiven = false;
  for (const std::string& each : environment) {
    remoteConfigGiven = remoteConfigGiven || each.starts_with("HOOPCRAFT_REMOTE_CONFIG_URL=");
  }
  if (!remoteConfigGiven) environment.push_back("HOOPCRAFT_REMOTE_CONFIG_URL=");
  std::string command = "env";
  for (const std::string& each : environment) command += " " + Quoted(each);
  command += " timeout 60 " + Quoted(HOOPCRAFT_BINARY);
  for (const std::string& arg : args) command += " " + Quoted(arg);
  std::ofstream(scratch.Path() / "in") << input;
  command += " <" + Quoted((scratch.Path() / "in").string());
  command += " >" + Quoted((scratch.Path() / "out").string());
  command += " 2>" + Quoted((scratch.Path() / "err").string());
  const int raw = std::system(command.c_str());
  ProcessResult result;
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  result.out = ReadAll(scratch.Path() / "out");
  result.err = ReadAll(scratch.Path() / "err");
  return result;
}

}  // namespace hoopcraft::testing
