/*
 * Tests a value meant for one of two assets, picked by name, against that asset's own rule and
 * throws an AutomationError when the rule is broken. Nothing is written here, so callers check
 * first and write afterwards.
 */
#include "app/asset_rules.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "app/automation_error.h"
#include "core/constants/game_state.h"
#include "platform/text/untrusted_text.h"
#include "shooting/throwable.h"

namespace hoopcraft {
namespace {

using Constants::GameState;
using nlohmann::json;

void CheckGameState(const json& value) {
  // The string test has to come first, since get<std::string> throws a JSON type error for
  // anything else.
  if (!value.is_string() || GameState::IsKnown(value.get<std::string>())) return;
  throw AutomationError(fmt::format(
      "gameState is one of \"{}\", \"{}\", \"{}\", \"{}\" or \"{}\", not \"{}\"", GameState::Init,
      GameState::GameStarted, GameState::GameOver, GameState::GameComplete, GameState::Paused,
      platform::UntrustedText::Printable(value.get<std::string>())));
}

void CheckThrowable(const json& value, const AssetJson::ObjectFinder& findObject) {
  if (value.is_null()) {
    throw AutomationError("shootingObject must hold an object to throw, not null");
  }
  if (!value.is_string()) return;
  // The object is dereferenced just below, so the finder must throw for an unknown path.
  const platform::GameObject* object = findObject(value.get<std::string>());
  if (const std::string problem = Helpers::Throwable::Problem(*object); !problem.empty()) {
    throw AutomationError(fmt::format("shootingObject must hold an object to throw: \"{}\" {}",
                                      object->Path(), problem));
  }
}

}  // namespace

void AssetRules::CheckWrite(const platform::Asset& asset, const json& value,
                            const AssetJson::ObjectFinder& findObject) {
  // Assets with other names pass without a check.
  if (asset.Name() == "gameState") CheckGameState(value);
  if (asset.Name() == "shootingObject") CheckThrowable(value, findObject);
}

}  // namespace hoopcraft
