/*
 * Plays the built-in game in this process by handing JSON commands to its automation console and
 * checking the parsed replies. The fixture's helpers wrap those commands, so a test reads as
 * clicks, clock changes and lookups on a game with its own data directory. Both tests set the
 * clock to kT before running frames, and note the last event number before an action so that the
 * events they read come after it. One follows a gift from offer to collection to the next day, the
 * other the reminders from pause to resume.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/automation_console.h"
#include "app/game_app.h"
#include "scenes/content_loader.h"
#include "support/temp_dir.h"

namespace hoopcraft {
namespace {

using nlohmann::json;
using ::testing::ElementsAre;

constexpr int64_t kT = 1'700'000'000;  // 2023-11-14 22:13:20 on the local clock
constexpr int64_t kDay = 86400;
const std::string kButton = "UI/MainMenu/TapToPlay/DailyGift";

// The built-in game driven through the console, as a script would collect its gifts.
class DailyGiftConsoleTest : public ::testing::Test {
 protected:
  DailyGiftConsoleTest()
      : game({ContentLoader::BuiltIn().content, dir.Path(), 1, false}), console(game, in, out) {}

  json Ok(const json& command) {
    json answer = json::parse(console.Answer(command.dump()));
    EXPECT_EQ(answer["ok"], true) << command.dump() << " → " << answer.dump();
    return answer;
  }
  // A field missing from the answer reads as null, which can't convert to bool, so the json
  // library throws and the test fails.
  bool Offered() { return Ok({{"cmd", "object"}, {"path", kButton}})["interactable"]; }
  void Click(const std::string& path) { Ok({{"cmd", "click"}, {"path", path}}); }
  std::vector<json> Recorded(const std::string& kind, uint64_t since) {
    std::vector<json> found;
    // Kept in a named variable because the loop walks an array inside it.
    const json answer = Ok({{"cmd", "events"}, {"since", since}});
    for (const json& event : answer["events"]) {
      if (event["kind"] == kind) found.push_back(event);
    }
    return found;
  }

  // Order matters: the game is built on the directory's path and the console on the game and both
  // streams. They are torn down in reverse, so the directory outlives the game using it.
  testing::TempDir dir;
  GameApp game;
  std::istringstream in;
  std::ostringstream out;
  AutomationConsole console;
};

TEST_F(DailyGiftConsoleTest, AScriptCollectsAGiftMovesTheClockADayAndSeesTheNextComeDue) {
  Ok({{"cmd", "clock"}, {"now", kT}});
  Ok({{"cmd", "frames"}, {"n", 2}});
  ASSERT_TRUE(Offered());
  Click(kButton);
  EXPECT_EQ(Ok({{"cmd", "object"}, {"path", "UI/MainMenu"}})["active"], false);
  const std::string amount = Ok({{"cmd", "object"}, {"path", "UI/GiftMenu/Amount"}})["text"];
  EXPECT_THAT(amount, ::testing::MatchesRegex("YOU RECEIVED [0-9]+ COINS"));
  const uint64_t before = Ok({{"cmd", "events"}})["last"];
  Click("UI/GiftMenu/Collect");
  // The gift's fanfare, through the sound manager.
  std::vector<std::string> clips;
  for (const json& sound : Recorded("sound", before)) clips.push_back(sound["clip"]);
  EXPECT_THAT(clips, ::testing::Contains("dailyGiftFanfare"));
  EXPECT_EQ(Ok({{"cmd", "store"}, {"key", "LastDailyGiftTime"}})["value"], kT);
  EXPECT_FALSE(Offered());

  Ok({{"cmd", "clock"}, {"advance", kDay}});
  // The button looks again when the main menu comes back (here from the settings).
  Click("UI/MainMenu/Options");
  Click("UI/OptionsMenu/Back");
  EXPECT_TRUE(Offered());
}

TEST_F(DailyGiftConsoleTest, NotificationsListsTheRemindersAndOneIsShownWhenDueWhileAway) {
  Ok({{"cmd", "clock"}, {"now", kT}});
  Ok({{"cmd", "frames"}, {"n", 2}});
  Ok({{"cmd", "app"}, {"event", "pause"}});
  Ok({{"cmd", "frames"}, {"n", 1}});
  const json listed = Ok({{"cmd", "notifications"}});
  EXPECT_EQ(listed["initialized"], true);
  ASSERT_EQ(listed["pending"].size(), 4u);
  EXPECT_EQ(listed["pending"][0],
            (json{{"id", 1},
                  {"due", kT + kDay},
                  {"dueLocal", "2023-11-15 22:13:20"},
                  {"title", "Daily Gift"},
                  {"body", "Your daily gift is ready, let's collect now! \U0001F3C0"},
                  {"category", "notification.category.dailygift"}}));
  std::vector<int64_t> due;
  for (const json& each : listed["pending"]) due.push_back(each["due"]);
  EXPECT_THAT(due, ElementsAre(kT + kDay, kT + 3 * kDay, kT + 6 * kDay, kT + 11 * kDay));

  const uint64_t before = Ok({{"cmd", "events"}})["last"];
  // One day reaches the first reminder's due time exactly, while the second is due two days later,
  // so one is shown and 4 - 1 = 3 stay pending.
  Ok({{"cmd", "clock"}, {"advance", kDay}});
  Ok({{"cmd", "frames"}, {"n", 2}});
  const std::vector<json> shown = Recorded("notification", before);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]["action"], "shown");
  EXPECT_EQ(shown[0]["id"], 1);
  EXPECT_EQ(Ok({{"cmd", "notifications"}})["pending"].size(), 3u);

  // The three left aren't due for days yet; coming back drops them all the same.
  Ok({{"cmd", "app"}, {"event", "resume"}});
  Ok({{"cmd", "frames"}, {"n", 2}});
  EXPECT_TRUE(Ok({{"cmd", "notifications"}})["pending"].empty()) << "back in the game";
}

}  // namespace
}  // namespace hoopcraft
