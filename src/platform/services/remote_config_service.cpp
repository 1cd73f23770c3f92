/*
 * Fetches a JSON object over HTTP, checks it and serves whole numbers from it. FetchConfigs only
 * marks a fetch as pending and starts it; Deliver polls TakeAnswer every frame, and once an answer
 * is there Apply puts a document in force before the listeners hear of it. When a fetch fails, the
 * copy in the preference store is tried. Fetched and stored text pass the same checks in
 * ReadDocument.
 */
#include "platform/services/remote_config_service.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <utility>
#include <variant>

#include "platform/services/web_address.h"
#include "platform/storage/preference_store.h"
#include "platform/text/untrusted_text.h"

namespace hoopcraft::platform {
namespace {

using nlohmann::json;

// A configuration document is flat; a little nesting is allowed for values that are lists.
constexpr size_t kMaxNesting = 16;

// Called only for values that are not objects, so what is left at the end is a number.
std::string KindOf(const json& value) {
  if (value.is_array()) return "a list";
  if (value.is_string()) return "a text";
  if (value.is_boolean()) return "true or false";
  if (value.is_null()) return "null";
  return "a number";
}

// The document in `text`, or why it is not one.
std::variant<json, std::string> ReadDocument(std::string_view text) {
  // Measured before parsing, so text nested too deeply never reaches the parser; a depth of 16
  // passes, 17 is refused.
  if (UntrustedText::JsonNestingDepth(text) > kMaxNesting) {
    return std::string("it nests deeper than a configuration does");
  }
  // With exceptions turned off, a failed parse gives a discarded value, which has to be tested
  // before its kind is asked.
  json document = json::parse(text, nullptr, false);
  if (document.is_discarded()) return std::string("it is not JSON");
  if (!document.is_object()) return "it is " + KindOf(document) + ", not a JSON object";
  return document;
}

}  // namespace

std::string_view ConfigOriginName(ConfigOrigin origin) {
  switch (origin) {
    case ConfigOrigin::Default:
      return "default";
    case ConfigOrigin::Cached:
      return "cached";
    case ConfigOrigin::Remote:
      return "remote";
  }
  return "default";
}

struct RemoteConfigService::Document {
  json values;
};

// TakeAnswer fills exactly one of these three: the flag, the document or the problem.
struct RemoteConfigService::Answer {
  bool noAddress = false;
  std::optional<json> document;
  std::string problem;
};

RemoteConfigService::RemoteConfigService(Engine& engine, Options options)
    : _engine(engine), _options(std::move(options)) {
  _frames = engine.Timers().EveryFrame([this](float /*scaled*/) { Deliver(); });
}

// Defined here, where Document is complete, because the unique_ptr to it cannot be destroyed in
// the header.
RemoteConfigService::~RemoteConfigService() = default;

void RemoteConfigService::FetchConfigs(const Attributes& user, const Attributes& app) {
  if (_pending) return;  // the fetch underway answers this one too
  _pending = true;
  if (!_options.url) {
    // Only noted here and answered by Deliver, so no listener runs inside the caller's
    // FetchConfigs.
    _answerWithoutAddress = true;
    return;
  }
  WebAddress::Query query;
  // The prefixes keep the two sets apart: a user pair (level, 3) goes out under "user.level", an
  // app pair under "app.level".
  for (const auto& [key, value] : user) query.emplace_back("user." + key, value);
  for (const auto& [key, value] : app) query.emplace_back("app." + key, value);
  _exchange = HttpExchange::Start({WebAddress::WithQuery(*_options.url, query)}, _options.limits);
}

std::optional<RemoteConfigService::Answer> RemoteConfigService::TakeAnswer() {
  Answer answer;
  // Reading the flag also clears it, so the answer is delivered once.
  if (std::exchange(_answerWithoutAddress, false)) {
    answer.noAddress = true;
    return answer;
  }
  std::optional<HttpResponse> response = _exchange ? _exchange->TakeAnswer() : std::nullopt;
  if (!response) return std::nullopt;
  // An exchange hands out its answer once, so it is of no more use.
  _exchange.reset();
  if (!response->Ok()) {
    answer.problem = response->Problem();
    return answer;
  }
  auto document = ReadDocument(response->body);
  if (auto* problem = std::get_if<std::string>(&document)) {
    answer.problem = "refused: " + *problem;
  } else {
    answer.document = std::move(std::get<json>(document));
  }
  return answer;
}

void RemoteConfigService::Deliver() {
  std::optional<Answer> answer = TakeAnswer();
  if (!answer) return;
  // Cleared before the listeners run, so that one of them can start the next fetch; otherwise
  // FetchConfigs would return at once.
  _pending = false;
  const ConfigResponse response = Apply(std::move(*answer));
  _lastOrigin = response.origin;
  json fields = {{"origin", ConfigOriginName(response.origin)}};
  if (!response.problem.empty()) fields["problem"] = response.problem;
  _engine.Events().Record("config", fields);
  // Raised last: listeners already see the new values and LastOrigin.
  _completed.Raise(response);
}

ConfigResponse RemoteConfigService::Apply(Answer answer) {
  ConfigResponse response;
  // Having no address is no failure: the origin stays Default, the problem stays empty and nothing
  // is logged.
  if (answer.noAddress) return response;
  auto* prefs = _engine.Service<PreferenceStore>();
  if (answer.document) {
    // The text is taken before the next statement moves the document away.
    if (prefs != nullptr) prefs->SetString(kCacheKey, answer.document->dump());
    _config = std::make_unique<Document>(Document{std::move(*answer.document)});
    response.origin = ConfigOrigin::Remote;
    return response;
  }
  response.problem = answer.problem;
  // An address is certain here, since the case without one has returned above.
  _engine.Log().Warning("remote config from {}: {}", WebAddress::Redacted(*_options.url),
                        UntrustedText::Printable(answer.problem));
  if (std::unique_ptr<Document> cached = LoadCached()) {
    _config = std::move(cached);
    response.origin = ConfigOrigin::Cached;
  }
  return response;
}

std::unique_ptr<RemoteConfigService::Document> RemoteConfigService::LoadCached() const {
  auto* prefs = _engine.Service<PreferenceStore>();
  // The type is checked first because the text is dereferenced below without a test.
  if (prefs == nullptr || prefs->TypeOf(kCacheKey) != StoreValueType::String) return nullptr;
  auto document = ReadDocument(*prefs->GetString(kCacheKey));
  if (auto* values = std::get_if<json>(&document)) {
    return std::make_unique<Document>(Document{std::move(*values)});
  }
  return nullptr;
}

bool RemoteConfigService::HasKey(std::string_view key) const {
  return _config && _config->values.contains(key);
}

int32_t RemoteConfigService::GetInt(std::string_view key, int32_t fallback) const {
  if (!HasKey(key)) return fallback;
  const json& value = _config->values.at(std::string(key));
  // A number written with a fraction, such as 3.0, is a float in JSON terms and gets the fallback.
  if (value.is_number_integer()) {
    // Unsigned values are compared as unsigned: read as int64_t, 18446744073709551615 would become
    // -1 and seem to fit. So 2147483647 is accepted and 2147483648 is not.
    const bool fits = value.is_number_unsigned()
                          ? value.get<uint64_t>() <= std::numeric_limits<int32_t>::max()
                          : value.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                                value.get<int64_t>() <= std::numeric_limits<int32_t>::max();
    if (fits) return static_cast<int32_t>(value.get<int64_t>());
  }
  _engine.Log().Warning("remote config: \"{}\" is {}, not a whole number of 32 bits; {} is used",
                        UntrustedText::Printable(key), UntrustedText::Printable(value.dump()),
                        fallback);
  return fallback;
}

}  // namespace hoopcraft::platform
