#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/app/engine.h"
#include "platform/services/analytics_journal.h"
#include "platform/services/crash_reporter.h"
#include "platform/services/game_analytics.h"
#include "platform/services/social_service.h"

namespace hoopcraft::platform {

// The three analytics services and the journal they share, installed together.
struct AnalyticsServices {
  struct Options {
    std::filesystem::path dataDir;
    std::optional<std::string> uploadUrl;
    AnalyticsUploader::Options upload;
    // Names the build in crash reports.
    std::string build;
  };

  // The crash reports go to crashes/ in the data directory. Needs the preference store.
  static AnalyticsServices Install(Engine& engine, const Options& options);

  AnalyticsJournal* journal = nullptr;
  GameAnalytics* gameAnalytics = nullptr;
  CrashReporter* crashReporter = nullptr;
  SocialService* social = nullptr;
};

}  // namespace hoopcraft::platform
