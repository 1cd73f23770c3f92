#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/app/engine.h"
#include "scenes/content.h"

namespace hoopcraft {

// The cards of the desktop's house adverts: each shows one of the game's own features that the
// player has not reached yet, taken in turn:
//
//   - the next court (its colours, its name, the level that opens it);
//   - the next throwable to unlock, when the game has throwables to unlock.
//
// With nothing left to reach (the last court, every throwable unlocked) the card shows the
// player's all-time accuracy instead. Made for platform::HouseAdverts::SetCardMaker.
class HouseAdvertCards {
 public:
  HouseAdvertCards(platform::Engine& engine, std::shared_ptr<const Content> content)
      : _engine(engine), _content(std::move(content)) {}

  // Fills `card` and names what it shows ("court:Riverside", "throwable:…", "accuracy").
  std::string Make(platform::GameObject& card);

 private:
  enum class Feature { NextCourt, NextThrowable };
  static constexpr int kFeatureCount = 2;

  bool Offers(Feature feature) const;
  std::string Show(Feature feature, platform::GameObject& card);
  std::string ShowNextCourt(platform::GameObject& card);
  std::string ShowNextThrowable(platform::GameObject& card);
  std::string ShowAccuracy(platform::GameObject& card);
  // The court the player reaches next (0-based), if there is one.
  std::optional<size_t> NextCourt() const;
  int32_t Int(std::string_view name) const;

  platform::Engine& _engine;
  std::shared_ptr<const Content> _content;
  int _turn = 0;
};

}  // namespace hoopcraft
