/*
 * Drives the meter through a shared float variable and reads the result from the anchored position
 * of its "marker" child. The fixture builds the objects and wires the bar to the variable, while
 * each test awakens them itself, so that starting values can be set first. After that a call to
 * SetValue must move the marker at once, as no frame is run.
 */
#include "input/power_bar_v3.h"

#include <gtest/gtest.h>

#include "core/catalogue.h"
#include "platform/app/engine.h"
#include "platform/shared/variable.h"
#include "platform/ui/rect_transform.h"

namespace hoopcraft {
namespace {

class PowerBarV3Test : public ::testing::Test {
 protected:
  PowerBarV3Test() {
    engine.Log().SetStderrEnabled(false);
    Catalogue::Create(engine);
    platform::GameObject& meter = engine.CreateObject("Meter");
    meter.AddComponent<platform::RectTransform>();
    platform::GameObject& marker = engine.CreateObject("marker", &meter);
    rect = &marker.AddComponent<platform::RectTransform>();
    rect->anchoredPosition = {7, 12};
    engine.CreateObject("mark", &meter).AddComponent<platform::RectTransform>();
    bar = &meter.AddComponent<PowerBarV3>();
    bar->power = &Power();
  }
  // Looked up by name on each call, so the tests count on getting the same variable the bar was
  // given.
  platform::Variable<float>& Power() {
    return engine.Assets().Get<platform::Variable<float>>("power");
  }

  platform::Engine engine;
  platform::RectTransform* rect = nullptr;
  PowerBarV3* bar = nullptr;
};

TEST_F(PowerBarV3Test, TheMarkerFollowsThePowerAcrossTheMeterBeyondItsEndsAndKeepsItsHeight) {
  Power().SetValue(30);
  engine.AwakenNewObjects();
  EXPECT_EQ(rect->anchoredPosition, glm::vec2(7, 12)) << "the value found is not shown";
  // The line runs from -96 at power 0 to 96 at 100, so x is (power - 50) * 1.92. Power 25 gives
  // -48, and it is not clamped: -10 gives -115.2.
  const struct {
    float power;
    float x;
  } cases[] = {{50, 0}, {0, -96}, {100, 96}, {25, -48}, {150, 192}, {-10, -115.2f}};
  for (const auto& each : cases) {
    Power().SetValue(each.power);
    EXPECT_NEAR(rect->anchoredPosition.x, each.x, 1e-4f) << "power " << each.power;
    EXPECT_EQ(rect->anchoredPosition.y, 12);
  }
}

TEST_F(PowerBarV3Test, TheEndsOfTheMeterAreItsOwnAndItStopsFollowingWhenSwitchedOff) {
  bar->minPosX = -400;
  bar->maxPosX = 400;
  engine.AwakenNewObjects();
  // Three quarters of the way from -400 to 400 is 200.
  Power().SetValue(75);
  EXPECT_NEAR(rect->anchoredPosition.x, 200, 1e-4f);
  bar->Owner().SetActive(false);
  Power().SetValue(0);
  EXPECT_NEAR(rect->anchoredPosition.x, 200, 1e-4f);
}

}  // namespace
}  // namespace hoopcraft
