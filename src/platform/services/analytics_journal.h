#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/app/engine.h"
#include "platform/services/analytics_uploader.h"
#include "platform/shared/signal.h"

namespace hoopcraft::platform {

// The analytics record the three analytics services write to: one JSON object a line in
// analytics.jsonl in the data directory, and, when an address is given, uploaded from there
// (AnalyticsUploader).
//
// - Each line holds its event's own fields, the local clock's reading ("time", seconds) and
//   the install id: 128 random bits made on the first line ever written and kept in the
//   preference store. Nothing personal is written.
// - The player's preference ("Analytics.Enabled" in the preference store, on unless turned
//   off): while it is off, nothing is written or sent. Lines written earlier stay in the file.
// - Each line is also recorded as kind "analytics", without the install id, so that two runs
//   with the same commands record the same.
class AnalyticsJournal : public EngineService {
 public:
  static constexpr std::string_view kEnabledKey = "Analytics.Enabled";
  static constexpr std::string_view kInstallIdKey = "Analytics.InstallId";
  static constexpr std::string_view kFileName = "analytics.jsonl";
  static constexpr std::string_view kCursorName = "analytics.sent";

  struct Options {
    std::filesystem::path dataDir;
    // Checked with WebAddress::Check by whoever reads it from outside.
    std::optional<std::string> uploadUrl;
    AnalyticsUploader::Options upload;
  };

  AnalyticsJournal(Engine& engine, Options options);
  ~AnalyticsJournal() override;

  bool IsEnabled() const { return _enabled; }
  // Saved at once; raises EnabledChanged on a change.
  void SetEnabled(bool enabled);
  Signal<bool>& EnabledChanged() { return _enabledChanged; }

  // Appends one event: `fields` is a JSON object whose "event" names it. Nothing when off.
  void Write(nlohmann::json fields);

  const std::filesystem::path& File() const { return _file; }
  // Present when an upload address is set.
  AnalyticsUploader* Uploader() const { return _uploader.get(); }

 private:
  const std::string& InstallId();
  bool OpenFile();

  Engine& _engine;
  std::filesystem::path _file;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> _out;
  std::unique_ptr<AnalyticsUploader> _uploader;
  std::string _installId;
  bool _enabled = true;
  bool _fileFailed = false;
  Signal<bool> _enabledChanged;
};

}  // namespace hoopcraft::platform
