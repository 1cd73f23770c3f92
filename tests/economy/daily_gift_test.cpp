/*
 * Walks the daily gift through its cycle: offered, opened, collected, timed for the next day and
 * announced by reminders while the game is away. The tests set the clock by hand and click the
 * menu buttons, then read the result from the labels, the balance, the pending notifications and
 * the store. Two stores take part: preferences keep an amount that is drawn but not yet collected,
 * while the persistent store keeps the collection time and the balance. After moving the clock a
 * test reopens the main menu, since the button refreshes when it becomes active.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "economy/daily_gift_button.h"
#include "economy/gift_menu.h"
#include "platform/shared/event_channel.h"
#include "platform/storage/persistent_store.h"
#include "support/store_faults.h"
#include "ui/display_world.h"

namespace hoopcraft {
namespace {

using Constants::DataKeys;
using platform::NotificationRequest;
using testing::DisplayWorld;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The local time, in seconds, at which the worlds start; expected times are written as offsets
// from it.
constexpr int64_t kT = 1'700'000'000;
constexpr int64_t kDay = 86400;
const std::string kButton = "UI/MainMenu/TapToPlay/DailyGift";

class DailyGiftTest : public ::testing::Test {
 protected:
  DailyGiftTest() { SetUpWorld(); }

  // A fresh game on a fresh data directory, not started yet.
  void SetUpWorld() {
    Content content;
    Content::Court& court = content.courts.emplace_back();
    court.name = "Park";
    court.levels.resize(2);
    content.dailyGift.giftCoins = {5, 10, 15, 20, 25};
    // Replacing the pointer destroys the previous world, so loops can call this again for a clean
    // case, but references into the old world must not be used afterwards.
    world = std::make_unique<DisplayWorld>(std::move(content));
    // Set before the start, so that the first offer and a saved collection time are worked out
    // from a known moment.
    Clock().Set(kT);
  }

  platform::Clock& Clock() { return world->world.engine.LocalClock(); }
  platform::PersistentStore& Store() { return world->world.Store(); }
  DailyGiftButton& Button() { return world->Get<DailyGiftButton>(kButton); }
  bool Offered() {
    // Both signs must agree: a button that can be pressed but shows no alert does not count as an
    // offer.
    return world->Get<platform::Button>(kButton).interactable && world->Shown(kButton + "/Alert");
  }
  // The main menu again, as after a level: the gift button becomes active once more.
  void ReopenTheMainMenu() {
    world->Click("UI/MainMenu/Options");
    world->Click("UI/OptionsMenu/Back");
  }
  void OpenTheGift() { world->Click(kButton); }
  void Collect() { world->Click("UI/GiftMenu/Collect"); }
  int32_t Coins() { return world->world.Int("coinCount").Value(); }
  std::string Amount() { return world->Text("UI/GiftMenu/Amount"); }

  void Background() {
    // The frame after the event lets the reminders be scheduled before a test looks at the pending
    // list.
    world->world.engine.SendAppPause(true);
    world->Frames(1);
  }
  void Foreground() {
    world->world.engine.SendAppPause(false);
    world->Frames(1);
  }
  std::vector<int64_t> ReminderTimes() {
    std::vector<int64_t> times;
    for (const NotificationRequest& request : world->notifications->Pending()) {
      // Requests of other categories can be pending too, so they are left out of the times.
      if (request.content.categoryId == DailyGiftButton::kCategory) {
        times.push_back(request.dueLocalSeconds);
      }
    }
    return times;
  }

  std::unique_ptr<DisplayWorld> world;
};

TEST_F(DailyGiftTest, ANewPlayerIsOfferedAGiftAtOnce) {
  world->Start();
  EXPECT_TRUE(Offered());
  EXPECT_EQ(world->Get<platform::Image>(kButton + "/Icon").color, Button().activeIconColor);
  OpenTheGift();
  EXPECT_TRUE(world->Shown("UI/GiftMenu"));
  EXPECT_FALSE(world->Shown("UI/MainMenu")) << "hidden while the gift is open";
}

TEST_F(DailyGiftTest, TheNextGiftIsDueExactlyAPeriodAfterTheLastCollection) {
  // The delay is the collection time plus the period, less the clock, and not below 0. With 24
  // hours and 86399 s gone it is 86400 - 86399 = 1; after 200000 s it is 0 and the gift is due. A
  // clock 50 s before the collection gives 86400 + 50 = 86450, a longer wait and no early gift.
  struct Case {
    int32_t period;
    int64_t sinceCollection;
    bool due;
    int64_t delay;
  } cases[] = {
      {24, 86399, false, 1}, {24, 86400, true, 0}, {24, 200000, true, 0},
      {1, 3599, false, 1},   {1, 3600, true, 0},   {24, -50, false, 86450},
  };
  world->Start();
  // Written after the start, so the button has to read the store when asked and cannot rely on a
  // value from loading.
  Store().SaveInt64(DataKeys::LastDailyGiftTime, kT);
  for (const Case& each : cases) {
    SCOPED_TRACE(std::to_string(each.period) + " h, " + std::to_string(each.sinceCollection));
    Clock().Set(kT + each.sinceCollection);
    EXPECT_EQ(Button().NextDailyGiftTimeInSeconds(each.period), kT + each.period * 3600);
    EXPECT_EQ(Button().HasDailyGift(each.period), each.due);
    EXPECT_EQ(Button().NextDailyGiftDelayInSeconds(each.period), each.delay);
  }
}

TEST_F(DailyGiftTest, ACollectedGiftComesBackADayLaterNotASecondEarlier) {
  world->Start();
  OpenTheGift();
  Collect();
  EXPECT_FALSE(Offered()) << "the main menu is back, with the button refreshed";
  EXPECT_EQ(world->Get<platform::Image>(kButton + "/Icon").color, Button().passiveIconColor);
  Clock().Set(kT + kDay - 1);
  ReopenTheMainMenu();
  EXPECT_FALSE(Offered());
  Clock().Set(kT + kDay);
  ReopenTheMainMenu();
  EXPECT_TRUE(Offered());
}

TEST_F(DailyGiftTest, GoingToTheBackgroundLeavesFourRemindersTimedFromTheNextGift) {
  struct Case {
    const char* name;
    bool collect;
    int64_t later;
    std::vector<int64_t> days;  // after "now", in seconds
  };
  const int64_t d = 4 * 3600;
  // The first reminder falls when the next gift is due, or a full day from now if one is already
  // waiting; the others follow 2, 5 and 10 days after the first. Four hours before the next gift d
  // is 14400 s, so the reminders come after 14400, 187200, 446400 and 878400 s.
  const std::vector<Case> cases = {
      {"right after collecting", true, 0, {kDay, 3 * kDay, 6 * kDay, 11 * kDay}},
      {"while a gift is due", false, 0, {kDay, 3 * kDay, 6 * kDay, 11 * kDay}},
      {"four hours before the next",
       true,
       kDay - d,
       {d, d + 2 * kDay, d + 5 * kDay, d + 10 * kDay}},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    SetUpWorld();
    world->Start();
    if (each.collect) {
      OpenTheGift();
      Collect();
    }
    Clock().Set(kT + each.later);
    Background();
    std::vector<int64_t> expected;
    // The offsets count from the moment of leaving, kT + each.later, not from the collection.
    for (const int64_t delay : each.days) expected.push_back(kT + each.later + delay);
    EXPECT_THAT(ReminderTimes(), ElementsAreArray(expected));
    const NotificationRequest first = world->notifications->Pending().front();
    EXPECT_EQ(first.content.title, "Daily Gift");
    EXPECT_EQ(first.content.body, "Your daily gift is ready, let's collect now! \U0001F3C0");
    EXPECT_EQ(first.content.categoryId, "notification.category.dailygift");
  }
}

TEST_F(DailyGiftTest, ComingBackCancelsTheGiftsRemindersAndNoOthers) {
  world->Start();
  // Filed under another category; its id is kept to prove that the request left at the end is this
  // one and not a gift reminder.
  const int64_t other = world->notifications->Schedule(kT + 60, {"News", "A new court", "news"});
  Background();
  // Four gift reminders and the news item.
  ASSERT_EQ(world->notifications->Pending().size(), 5u);
  Foreground();
  world->Frames(1);  // the pending list is answered a frame later
  ASSERT_EQ(world->notifications->Pending().size(), 1u);
  EXPECT_EQ(world->notifications->Pending().front().id, other);
}

TEST_F(DailyGiftTest, RemindersLeftFromTheLastRunOrWhileAwayAreCancelledByTheButton) {
  // The last run went to the background and was closed there.
  world->notifications->Schedule(kT + kDay, {"Daily Gift", "x", DailyGiftButton::kCategory});
  world->Start();
  world->Frames(2);
  EXPECT_THAT(ReminderTimes(), ::testing::IsEmpty()) << "cancelled when the button first loads";
  Background();
  // No resume event follows this pause, so only the button's reappearance can clear these four.
  ASSERT_EQ(ReminderTimes().size(), 4u);
  // Back with no resume heard (a dropped event): the next time the button shows cancels them.
  ReopenTheMainMenu();
  world->Frames(1);
  EXPECT_THAT(ReminderTimes(), ::testing::IsEmpty());
}

TEST_F(DailyGiftTest, TheDrawnAmountStaysUntilCollectedThroughAClosedPanelAndAClosedGame) {
  // 35 is not among the gift amounts of 5 to 25, so seeing it proves that the kept draw was used
  // and not a new one.
  world->prefs->SetInt(DataKeys::CalculatedDailyCoinCount, 35);  // drawn in an earlier run
  world->Start();
  OpenTheGift();
  EXPECT_EQ(Amount(), "YOU RECEIVED 35 COINS");
  world->Click("UI/GiftMenu/Close");
  EXPECT_TRUE(world->Shown("UI/MainMenu"));
  EXPECT_FALSE(world->Shown("UI/GiftMenu"));
  OpenTheGift();
  EXPECT_EQ(Amount(), "YOU RECEIVED 35 COINS");
  const int32_t before = Coins();
  Collect();
  EXPECT_EQ(Coins(), before + 35);
  EXPECT_FALSE(world->prefs->HasKey(DataKeys::CalculatedDailyCoinCount)) << "the next draws anew";
}

TEST_F(DailyGiftTest, AnAmountOfNoneDrawsFromTheListAndKeepsTheDraw) {
  // Zero counts as no draw at all, so opening the panel must replace it with an amount from the
  // list.
  world->prefs->SetInt(DataKeys::CalculatedDailyCoinCount, 0);
  world->Start();
  OpenTheGift();
  // Which amount comes up is not fixed here, so the label is compared with whatever the
  // preferences now hold.
  const int32_t drawn = world->prefs->GetInt(DataKeys::CalculatedDailyCoinCount, 0);
  EXPECT_THAT((std::vector<int32_t>{5, 10, 15, 20, 25}), ::testing::Contains(drawn));
  EXPECT_EQ(Amount(), "YOU RECEIVED " + std::to_string(drawn) + " COINS");
}

TEST_F(DailyGiftTest, CollectingPaysOnceSavesTimeAndBalanceAndReturnsToTheMainMenu) {
  world->Start();
  std::vector<int32_t> heard;
  platform::Subscription listening =
      world->world.engine.Assets()
          .Get<platform::EventChannel<int32_t>>("onDailyGiftCollected")
          .Observe([&heard](int32_t coins) { heard.push_back(coins); });
  world->world.Int("coinCount").SetValue(50);
  OpenTheGift();
  auto& collect = world->Get<platform::Button>("UI/GiftMenu/Collect");
  auto& menu = world->Get<GiftMenu>("UI/GiftMenu");
  // Noted before the click, because collecting clears the draw.
  const int32_t amount = menu.EarnedCoinCount();
  ASSERT_TRUE(collect.Click());
  // No frame has passed since the first click, so the panel has not had time to close; the
  // button's own interactable flag has to stop a second payment.
  EXPECT_FALSE(collect.Click()) << "a second tap does nothing";
  EXPECT_FALSE(collect.interactable);
  EXPECT_EQ(menu.collectCoinButtonText->color.a, 0.5f);
  EXPECT_EQ(Coins(), 50 + amount);
  EXPECT_THAT(heard, ElementsAre(amount));
  world->Frames(1);
  EXPECT_TRUE(world->Shown("UI/MainMenu"));
  EXPECT_FALSE(world->Shown("UI/GiftMenu"));

  // The test waits for pending saves before it opens the same file a second time. Reading through
  // a fresh store shows what a restarted game would find, not what the running one holds in
  // memory.
  Store().WaitForDisk();
  platform::Logger quiet;
  quiet.SetStderrEnabled(false);
  auto file = platform::PersistentStore::Open(world->world.dir.Path() / "save.db", quiet);
  EXPECT_EQ(file->LoadInt64(DataKeys::LastDailyGiftTime, -1), kT);
  EXPECT_EQ(file->LoadInt(DataKeys::CoinCount, -1), 50 + amount);
}

TEST_F(DailyGiftTest, ABalanceAtTheTopOfTheRangeStaysThere) {
  world->Start();
  // There is room for 1 more coin and the smallest gift is 5, so a plain addition would overflow
  // int32_t; the balance has to stop at the maximum.
  world->world.Int("coinCount").SetValue(std::numeric_limits<int32_t>::max() - 1);
  OpenTheGift();
  Collect();
  EXPECT_EQ(Coins(), std::numeric_limits<int32_t>::max());
}

// The time and the balance are one transaction: a store that fails in the middle of it, as a
// game killed there would, keeps neither, so the gift is still there to collect and no coins
// came without it.
TEST_F(DailyGiftTest, AStoreFailingPartWayThroughTheCollectionKeepsNeitherHalf) {
  for (const std::string& failing : {DataKeys::CoinCount, DataKeys::LastDailyGiftTime}) {
    SCOPED_TRACE(failing);
    SetUpWorld();
    Store().SaveInt(DataKeys::CoinCount, 50);
    world->Start();
    // The 50 has to be on disk before the saves are broken, otherwise the last check could find no
    // balance at all.
    Store().WaitForDisk();
    // The first pass breaks the balance and the second the time, so the result cannot depend on
    // which of them is written first.
    testing::BreakSavesOf(world->world.dir.Path() / "save.db", failing);
    OpenTheGift();
    Collect();
    Store().WaitForDisk();
    platform::Logger quiet;
    quiet.SetStderrEnabled(false);
    auto file = platform::PersistentStore::Open(world->world.dir.Path() / "save.db", quiet);
    EXPECT_FALSE(file->HasKey(DataKeys::LastDailyGiftTime));
    EXPECT_EQ(file->LoadInt(DataKeys::CoinCount, -1), 50);
  }
}

}  // namespace
}  // namespace hoopcraft
