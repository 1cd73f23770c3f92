/*
 * Watches a coin label follow a shared balance variable: a rise is counted up over several frames,
 * a drop is shown at once. The label starts at the balance already held. After a rise, steps of
 * the runner bring the shown number to the variable's current value.
 */
#include "economy/coin_text.h"

#include <gtest/gtest.h>

#include "core/catalogue.h"
#include "platform/app/engine.h"
#include "platform/app/runner.h"
#include "platform/tween/tween_service.h"
#include "platform/ui/text_label.h"

namespace hoopcraft {
namespace {

class CoinTextTest : public ::testing::Test {
 protected:
  CoinTextTest() {
    engine.SetService(std::make_unique<platform::TweenService>(engine));
    Catalogue::Create(engine);
    balance().SetValue(120);
    platform::GameObject& object = engine.CreateObject("Coins");
    label = &object.AddComponent<platform::TextLabel>();
    text = &object.AddComponent<CoinText>();
    // Set before the object is awakened, because the label has to show 120 without any change to
    // trigger it.
    text->coinCount = &balance();
    engine.AwakenNewObjects();
  }

  platform::Variable<int32_t>& balance() {
    return engine.Assets().Get<platform::Variable<int32_t>>("coinCount");
  }

  platform::Engine engine;
  platform::Runner runner{engine};
  platform::TextLabel* label = nullptr;
  CoinText* text = nullptr;
};

TEST_F(CoinTextTest, ItShowsTheBalanceItFindsBeforeAnyChange) {
  EXPECT_EQ(label->text, "120");
}

TEST_F(CoinTextTest, ARiseCountsUpThroughTheNumbersBetweenToTheNewBalance) {
  balance().SetValue(130);
  EXPECT_EQ(label->text, "120") << "counting starts from what was shown";
  std::vector<int32_t> shown;
  for (int i = 0; i < 60; ++i) {
    runner.Step();
    // Repeated values are dropped, so the size counts distinct numbers; a jump from 120 to 130
    // would give at most two.
    if (shown.empty() || shown.back() != text->Shown()) shown.push_back(text->Shown());
  }
  EXPECT_EQ(label->text, "130");
  EXPECT_GT(shown.size(), 5u) << "seen arriving, not in one jump";
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
}

TEST_F(CoinTextTest, ADropOrANewRiseMidCountShowsTheBalanceAsItNowIs) {
  balance().SetValue(200);
  runner.Step(10);
  balance().SetValue(90);
  EXPECT_EQ(label->text, "90") << "a drop shows at once";
  // A count from 120 to 200 was under way before the drop to 90; if it were not ended, its old
  // target could show up again during this rise.
  balance().SetValue(95);
  runner.Step(60);
  EXPECT_EQ(label->text, "95") << "the variable's value, not a stale target";
  text->HandleOnCoinCountChanged(5000);
  runner.Step(60);
  EXPECT_EQ(label->text, "95") << "the argument is not what is shown";
}

}  // namespace
}  // namespace hoopcraft
