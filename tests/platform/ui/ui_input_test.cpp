/*
 * Sends scripted presses, drags and releases through the whole UI and checks which control reacts
 * and whether the UI claims the press. Buttons report their clicks by name into one list, which
 * TakeClicks empties on reading, so a check sees the clicks since the one before. Press, Drag and
 * Release each step a frame; tests that call Click directly have to awaken new objects themselves.
 * Points are in canvas units with y up, which on the default screen are also pixels.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/scene/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_fixture.h"

namespace hoopcraft::platform {
namespace {

// Members are destroyed in reverse order of declaration, so the subscriptions go before the click
// list their callbacks write to, and both go before the engine in the base class.
class UiInputTest : public testing::UiFixture {
 protected:
  // A 300×200 button centred at `centre` (canvas units = headless pixels), counting its clicks.
  Button& MakeButton(const std::string& name, glm::vec2 centre, GameObject* parent = nullptr) {
    // With its anchor at the parent's corner, the offset is a plain position inside the parent.
    // For a button in a panel, `centre` therefore counts from the panel's corner, not the
    // canvas's.
    GameObject& object = Element(name, {0, 0}, {300, 200}, centre, parent);
    // Moves the pivot to the middle so that the offset names the button's centre, not its corner.
    object.GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
    object.AddComponent<Image>(glm::vec4(1));
    Button& button = object.AddComponent<Button>();
    subscriptions.push_back(button.onClick.Observe([this, name] { clicks.push_back(name); }));
    return button;
  }
  // Hands the list over and leaves an empty one behind, so clicks already checked cannot satisfy a
  // later expectation.
  std::vector<std::string> TakeClicks() { return std::exchange(clicks, {}); }

  std::vector<std::string> clicks;
  std::vector<Subscription> subscriptions;
};

TEST_F(UiInputTest, ATapClicksTheTopMostButtonAndTheUiSaysItTookThePress) {
  MakeButton("below", {540, 960});
  MakeButton("above", {600, 960});  // later in the tree: drawn over the first
  // The lower button spans x from 390 to 690 and the upper from 450 to 750. A press at 560 is
  // inside both; the one at 400 further down is inside the lower alone.
  Press({560, 960});
  EXPECT_TRUE(graphics.ui->PressTakenThisFrame());
  EXPECT_TRUE(graphics.ui->PressTaken());
  EXPECT_TRUE(TakeClicks().empty()) << "a click waits for the release";
  // A frame without new input separates the two questions: the press began in an earlier frame,
  // but the pointer is still held.
  runner.Step();
  EXPECT_FALSE(graphics.ui->PressTakenThisFrame()) << "only the frame the press began";
  EXPECT_TRUE(graphics.ui->PressTaken()) << "the press still belongs to the UI";
  Release();
  EXPECT_THAT(TakeClicks(), ::testing::ElementsAre("above"));
  EXPECT_TRUE(graphics.ui->PressTaken()) << "through the release frame";
  runner.Step();
  EXPECT_FALSE(graphics.ui->PressTaken());

  Tap({400, 960});
  EXPECT_THAT(TakeClicks(), ::testing::ElementsAre("below")) << "where only the first lies";
  Tap({100, 100});
  EXPECT_TRUE(TakeClicks().empty());
  EXPECT_FALSE(graphics.ui->PressTaken()) << "a press on the court is the game's";
}

TEST_F(UiInputTest, ReleasingAwayFromTheButtonCancelsTheClick) {
  Button& button = MakeButton("button", {540, 960});
  Press({540, 960});
  EXPECT_TRUE(button.IsPressed());
  // The button reaches up to y = 1060, so 1500 is well clear of it when the pointer is released.
  Drag({540, 1500});
  Release();
  EXPECT_TRUE(TakeClicks().empty());
  EXPECT_FALSE(button.IsPressed());
}

// One state of the panel and its canvas group, and what a tap must then do. `taken` is true even
// where the panel lets the press through, because the button at the back takes it instead.
struct GroupCase {
  const char* name;
  float alpha;
  bool interactable;
  bool blocksRaycasts;
  bool panelActive;
  bool frontClicked;
  bool backClicked;
  bool taken;
};

TEST_F(UiInputTest, CanvasGroupsAndInactivePanelsDecideWhoGetsThePress) {
  // A button at the back, and a panel over it holding a button at the same place.
  const GroupCase cases[] = {
      {"visible panel", 1, true, true, true, true, false, true},
      {"alpha 0 lets presses through", 0, true, true, true, false, true, true},
      {"not interactable takes the press, does nothing", 1, false, true, true, false, false, true},
      {"blocksRaycasts off lets presses through", 1, true, false, true, false, true, true},
      {"inactive panel is not there", 1, true, true, false, false, true, true},
  };
  MakeButton("back", {540, 960});
  GameObject& panel = Element("Panel", {0.5f, 0.5f}, {800, 800});
  CanvasGroup& group = panel.AddComponent<CanvasGroup>();
  // The panel is 800 × 800 around the canvas's centre, so (400, 400) inside it is (540, 960) on
  // the canvas, the very place of the back button.
  MakeButton("front", {400, 400}, &panel);
  // The same objects serve all cases. Each case sets all four properties again, so nothing carries
  // over and the order of the rows does not matter.
  for (const GroupCase& c : cases) {
    group.alpha = c.alpha;
    group.interactable = c.interactable;
    group.blocksRaycasts = c.blocksRaycasts;
    panel.SetActive(c.panelActive);
    Press({540, 960});
    EXPECT_EQ(graphics.ui->PressTakenThisFrame(), c.taken) << c.name;
    Release();
    const std::vector<std::string> got = TakeClicks();
    // Comparing the count with 1 also fails a button that clicked twice where one click is due.
    EXPECT_EQ(std::count(got.begin(), got.end(), "front") == 1, c.frontClicked) << c.name;
    EXPECT_EQ(std::count(got.begin(), got.end(), "back") == 1, c.backClicked) << c.name;
  }
}

TEST_F(UiInputTest, GraphicsLetPressesThroughUnlessTheyAreRaycastTargets) {
  MakeButton("button", {540, 960});
  // Created after the button and stretched over the canvas, so it covers the button in draw order
  // and could block it.
  GameObject& backdrop = engine.CreateObject("Backdrop", canvas);
  backdrop.AddComponent<RectTransform>().Stretch();
  Image& image = backdrop.AddComponent<Image>(glm::vec4(0, 0, 0, 0.5f));
  Tap({540, 960});
  EXPECT_THAT(TakeClicks(), ::testing::ElementsAre("button")) << "a decorative image over it";
  image.raycastTarget = true;
  // Press and Release instead of Tap, because PressTakenThisFrame has to be read in the frame the
  // press began.
  Press({540, 960});
  EXPECT_TRUE(graphics.ui->PressTakenThisFrame()) << "a modal backdrop takes the press";
  Release();
  EXPECT_TRUE(TakeClicks().empty());
}

TEST_F(UiInputTest, APressOnAButtonsLabelIsThePressOfTheButton) {
  Button& button = MakeButton("button", {540, 960});
  // The label lies over the button's middle and is made a raycast target, so the press hits the
  // label first. The button gets its click only if the hit is passed up to the parent.
  GameObject& label = Element("Label", {0.5f, 0.5f}, {200, 80}, {0, 0}, &button.Owner());
  label.AddComponent<TextLabel>("PLAY").raycastTarget = true;
  Tap({540, 960});
  EXPECT_THAT(TakeClicks(), ::testing::ElementsAre("button"));
}

TEST_F(UiInputTest, LaterCanvasesAndHigherSortOrdersAreOnTop) {
  GameObject& overlay = engine.CreateObject("Overlay");
  overlay.AddComponent<Canvas>();
  // The overlay's button is made before the game's, yet it wins the first tap: the order of the
  // canvases counts before the order in which the buttons were created.
  MakeButton("overlay", {540, 960}, &overlay);
  MakeButton("game", {540, 960});
  Tap({540, 960});
  EXPECT_THAT(TakeClicks(), ::testing::ElementsAre("overlay")) << "a later root canvas";
  canvas->GetComponent<Canvas>()->sortOrder = 1;
  Tap({540, 960});
  EXPECT_THAT(TakeClicks(), ::testing::ElementsAre("game"));
}

TEST_F(UiInputTest, TheHitFollowsTheTransformsScale) {
  Button& button = MakeButton("button", {540, 960});
  // The button is 300 wide, so 140 from the centre is inside its half width of 150. At half scale
  // that is 75, and the same point misses.
  Tap({680, 960});
  EXPECT_EQ(TakeClicks().size(), 1u);
  button.Owner().GetTransform().SetLocalScale({0.5f, 0.5f, 1});
  Tap({680, 960});
  EXPECT_TRUE(TakeClicks().empty()) << "shrunk to 150 wide, 140 off centre misses";
  // A scale of zero cannot be inverted to bring the pointer into the button's own space, and even
  // a press on the exact centre must miss.
  button.Owner().GetTransform().SetLocalScale({0, 0, 1});
  Tap({540, 960});
  EXPECT_TRUE(TakeClicks().empty()) << "squashed flat";
}

// Changes one condition at a time and restores it before the next, so each refusal has a single
// cause. The final count of 1 shows that the refused calls told no listener.
TEST_F(UiInputTest, ClickActsAsATapWouldHonouringInteractableAndGroups) {
  Button& button = MakeButton("button", {540, 960});
  GameObject& panelless = button.Owner();
  EXPECT_FALSE(button.Click()) << "not alive yet";
  engine.AwakenNewObjects();
  EXPECT_TRUE(button.Click());
  button.interactable = false;
  EXPECT_FALSE(button.Click());
  button.interactable = true;
  CanvasGroup& group = panelless.AddComponent<CanvasGroup>();
  // The group was added after the button came alive, so it needs awakening of its own before its
  // settings are tried.
  engine.AwakenNewObjects();
  group.interactable = false;
  EXPECT_FALSE(button.Click());
  group.interactable = true;
  group.blocksRaycasts = false;
  EXPECT_FALSE(button.Click()) << "no press could reach it";
  group.blocksRaycasts = true;
  group.alpha = 0;
  EXPECT_FALSE(button.Click()) << "invisible";
  group.alpha = 1;
  panelless.SetActive(false);
  EXPECT_FALSE(button.Click());
  EXPECT_EQ(TakeClicks().size(), 1u);
}

TEST_F(UiInputTest, AButtonSwitchedOffMidPressDoesNotClickWhenReleased) {
  Button& button = MakeButton("button", {540, 960});
  Press({540, 960});
  button.Owner().SetActive(false);
  // The step lets the UI see the button gone while the pointer is held. Switching it on again
  // under the same pointer must not revive the press.
  runner.Step();
  button.Owner().SetActive(true);
  Release();
  EXPECT_TRUE(TakeClicks().empty());
}

TEST_F(UiInputTest, ThePressedLookTintsAndShrinksUntilRelease) {
  Button& button = MakeButton("button", {540, 960});
  // Lays the button out once, so that `before` holds its resting rectangle.
  runner.Step();
  const Rect before = button.Owner().GetComponent<RectTransform>()->ScreenRect();
  Press({540, 960});
  const Rect pressed = button.Owner().GetComponent<RectTransform>()->ScreenRect();
  EXPECT_LT(pressed.size.x, before.size.x);
  EXPECT_EQ(UiWalk::Resolve(button.Owner())->tint, button.pressedTint);
  Release();
  // Compared exactly: the shrinking has to be undone completely, without a remainder that would
  // build up over many presses.
  EXPECT_EQ(button.Owner().GetComponent<RectTransform>()->ScreenRect(), before);
  button.interactable = false;
  EXPECT_EQ(UiWalk::Resolve(button.Owner())->tint, button.disabledTint);
}

TEST_F(UiInputTest, ACopiedButtonHasNoneOfTheOriginalsListeners) {
  Button& button = MakeButton("button", {540, 960});
  engine.AwakenNewObjects();
  GameObject& copy = engine.Instantiate(button.Owner(), canvas);
  // Click returns true, so the copy is alive and usable; the empty list then shows that the
  // callback stayed with the original.
  EXPECT_TRUE(copy.GetComponent<Button>()->Click());
  EXPECT_TRUE(TakeClicks().empty());
}

TEST_F(UiInputTest, ATogglesTapFlipsItAndShowsItsCheckmark) {
  GameObject& object = Element("Toggle", {0.5f, 0.5f}, {200, 100});
  // Starts on, so the mark must be showing after the first step. The mark's object is called "Off"
  // but is active while the toggle is on.
  Toggle& toggle = object.AddComponent<Toggle>(true);
  toggle.checkmarkPath = "Box/Off";
  GameObject& box = Element("Box", {0.5f, 0.5f}, {100, 100}, {0, 0}, &object);
  GameObject& off = Element("Off", {0.5f, 0.5f}, {100, 100}, {0, 0}, &box);
  toggle.checkmarkPath = "Box/Off";
  std::vector<bool> changes;
  Subscription watch =
      toggle.onValueChanged.Observe([&changes](bool on) { changes.push_back(on); });
  runner.Step();
  EXPECT_TRUE(off.ActiveSelf());
  Tap({540, 960});
  EXPECT_FALSE(toggle.IsOn());
  EXPECT_FALSE(off.ActiveSelf());
  // The tap has already turned the toggle off, so this changes nothing and is not announced. The
  // next call does change the value and the mark, but silently, which leaves the tap's `false` as
  // the only entry.
  toggle.SetIsOn(false);
  toggle.SetIsOnWithoutNotify(true);
  EXPECT_TRUE(off.ActiveSelf());
  EXPECT_THAT(changes, ::testing::ElementsAre(false)) << "only real changes are told";
}

TEST_F(UiInputTest, ASliderFollowsTheDragWithinItsRange) {
  GameObject& object = Element("Slider", {0.5f, 0.5f}, {1000, 80});
  Slider& slider = object.AddComponent<Slider>();
  slider.minValue = 0;
  slider.maxValue = 10;
  slider.wholeNumbers = true;
  GameObject& fill = engine.CreateObject("Fill", &object);
  fill.AddComponent<RectTransform>().Stretch();
  std::vector<float> values;
  Subscription watch =
      slider.onValueChanged.Observe([&values](float value) { values.push_back(value); });
  // The slider is 1000 wide around x = 540, so it runs from 40 to 1040, and 290 is (290 − 40) /
  // 1000 = 0.25 along. On a range of 0 to 10 that is 2.5; the tie goes to the even 2, where
  // rounding halves away from zero would give 3.
  Press({290, 960});  // a quarter of the way along
  EXPECT_FLOAT_EQ(slider.Value(), 2) << "2.5 rounds to a whole 2";
  Drag({2000, 960});
  EXPECT_FLOAT_EQ(slider.Value(), 10) << "kept within the range";
  Release();
  EXPECT_THAT(values, ::testing::ElementsAre(2, 10));
  EXPECT_FLOAT_EQ(fill.GetComponent<RectTransform>()->anchorMax.x, 1) << "the fill shows the value";
  slider.SetValue(5);
  // The right anchor is the value's share of the range: 5 of 10 gives 0.5.
  EXPECT_FLOAT_EQ(fill.GetComponent<RectTransform>()->anchorMax.x, 0.5f);
  // Comparisons with NaN are false, so an ordinary clamp would let it pass; the slider has to fall
  // back to its minimum.
  slider.SetValue(std::nanf(""));
  EXPECT_FLOAT_EQ(slider.Value(), 0);
}

TEST_F(UiInputTest, ImagesKeepTheirFillWithinZeroToOne) {
  Image image;
  image.SetFillAmount(1.7f);
  EXPECT_FLOAT_EQ(image.FillAmount(), 1);
  image.SetFillAmount(-0.2f);
  EXPECT_FLOAT_EQ(image.FillAmount(), 0);
}

}  // namespace
}  // namespace hoopcraft::platform
