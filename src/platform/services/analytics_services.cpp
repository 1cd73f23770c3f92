/*
 * Hands the engine the analytics services, moving ownership to it and returning plain pointers to
 * them.
 */
#include "platform/services/analytics_services.h"

namespace hoopcraft::platform {

AnalyticsServices AnalyticsServices::Install(Engine& engine, const Options& options) {
  AnalyticsServices services;
  // Comes first: the others take the journal by reference, and the crash reporter writes earlier
  // crashes to it while being built.
  services.journal = &engine.SetService(std::make_unique<AnalyticsJournal>(
      engine, AnalyticsJournal::Options{options.dataDir, options.uploadUrl, options.upload}));
  services.gameAnalytics =
      &engine.SetService(std::make_unique<GameAnalytics>(engine, *services.journal));
  services.crashReporter = &engine.SetService(std::make_unique<CrashReporter>(
      engine, *services.journal,
      CrashReporter::Options{options.dataDir / "crashes", options.build}));
  services.social = &engine.SetService(std::make_unique<SocialService>(engine, *services.journal));
  return services;
}

}  // namespace hoopcraft::platform
