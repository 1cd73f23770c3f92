#include "platform/services/analytics_journal.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <random>

#include "platform/storage/preference_store.h"

namespace hoopcraft::platform {
namespace {

// The player's identity is no game draw: the seeded source would give every install the same.
std::string NewInstallId() {
  std::random_device device;
  std::string id;
  for (int i = 0; i < 4; ++i) id += fmt::format("{:08x}", device());
  return id;
}

bool EndsWithNewline(const std::filesystem::path& file) {
  std::FILE* in = std::fopen(file.string().c_str(), "rb");
  if (in == nullptr) return true;
  bool ends = true;
  if (std::fseek(in, -1, SEEK_END) == 0) ends = std::fgetc(in) == '\n';
  std::fclose(in);
  return ends;
}

}  // namespace

AnalyticsJournal::AnalyticsJournal(Engine& engine, Options options)
    : _engine(engine), _file(options.dataDir / kFileName), _out(nullptr, &std::fclose) {
  if (auto* prefs = engine.Service<PreferenceStore>()) {
    _enabled = prefs->GetInt(kEnabledKey, 1) != 0;
  }
  if (options.uploadUrl) {
    _uploader = std::make_unique<AnalyticsUploader>(_file, options.dataDir / kCursorName,
                                                    *options.uploadUrl, options.upload);
    _uploader->SetPaused(!_enabled);
  }
}

AnalyticsJournal::~AnalyticsJournal() = default;

void AnalyticsJournal::SetEnabled(bool enabled) {
  if (enabled == _enabled) return;
  _enabled = enabled;
  if (auto* prefs = _engine.Service<PreferenceStore>()) prefs->SetInt(kEnabledKey, enabled ? 1 : 0);
  if (_uploader) _uploader->SetPaused(!enabled);
  _engine.Log().Info("analytics turned {}", enabled ? "on" : "off: nothing is written or sent");
  _enabledChanged.Raise(enabled);
}

const std::string& AnalyticsJournal::InstallId() {
  if (!_installId.empty()) return _installId;
  auto* prefs = _engine.Service<PreferenceStore>();
  if (prefs != nullptr && prefs->TypeOf(kInstallIdKey) == StoreValueType::String) {
    _installId = *prefs->GetString(kInstallIdKey);
  }
  if (_installId.empty()) {
    _installId = NewInstallId();
    if (prefs != nullptr) prefs->SetString(kInstallIdKey, _installId);
  }
  return _installId;
}

bool AnalyticsJournal::OpenFile() {
  if (_out) return true;
  if (_fileFailed) return false;
  // A line cut short by a crash must not swallow the next one.
  const bool torn = !EndsWithNewline(_file);
  _out.reset(std::fopen(_file.string().c_str(), "ab"));
  if (!_out) {
    _fileFailed = true;
    _engine.Log().Warning("cannot open {}; analytics events are not kept", _file.string());
    return false;
  }
  if (torn) std::fputc('\n', _out.get());
  return true;
}

void AnalyticsJournal::Write(nlohmann::json fields) {
  if (!_enabled) return;
  fields["time"] = _engine.LocalClock().NowLocalSeconds();
  // One object for the file's line and the recorded event (which leaves out the install's id),
  // so that the events of a level's end are not copied over and over.
  if (OpenFile()) {
    fields["install"] = InstallId();
    const std::string text = fields.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    fields.erase("install");
    std::fwrite(text.data(), 1, text.size(), _out.get());
    std::fputc('\n', _out.get());
    std::fflush(_out.get());
    if (_uploader) _uploader->Wake();
  }
  _engine.Events().Record("analytics", std::move(fields));
}

}  // namespace hoopcraft::platform
