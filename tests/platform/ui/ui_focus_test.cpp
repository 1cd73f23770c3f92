/*
 * Drives keyboard focus by scripted key presses and watches two things: which control holds the
 * focus, and which callbacks ran. The fixture builds a menu and a dialog that starts switched off;
 * listeners on the buttons and the toggle append to one list, so the order of entries is the order
 * of presses. A test queues keys and steps one frame, then compares the list or the focused name.
 * Switching the dialog on, or changing its canvas group, moves the panel that receives keys.
 */
#include "platform/ui/ui_focus.h"

#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/keyboard.h"
#include "platform/scene/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/focus_scope.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_fixture.h"

namespace hoopcraft::platform {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Two panels, each a focus scope, the dialog drawn over the menu:
//
//   Menu        FocusScope
//     Play      Button (main)       Music    Toggle (on)
//     Locked    Button, not interactable
//     Volume    Slider              Area     Button, not focusable
//     Quit      Button (Esc)        Help     Button (key P)
//   Dialog      FocusScope, CanvasGroup, switched off
//     Yes       Button (main)       No       Button (Esc)
class UiFocusTest : public testing::UiFixture {
 protected:
  // Creates the controls in the order the tests expect Tab to visit them, so adding or moving one
  // changes the expected lists. The dialog is switched off before the objects are awakened, so
  // each test begins with the menu on top and nothing focused.
  UiFocusTest() {
    keyboard = engine.Service<Keyboard>();
    focus = engine.Service<UiFocus>();
    GameObject& menu = Element("Menu", {0.5f, 0.5f}, {1080, 1920});
    menu.AddComponent<FocusScope>();
    Listen(Control<Button>("Play", menu, 0), "play").isDefault = true;
    auto& music = Control<Toggle>("Music", menu, 1);
    // Records the value the toggle changed to, not the fact of a press, so two flips read "music
    // off", "music on".
    _subscriptions.push_back(music.onValueChanged.Observe(
        [this](bool on) { heard.push_back(on ? "music on" : "music off"); }));
    Listen(Control<Button>("Locked", menu, 2), "locked").interactable = false;
    Control<Slider>("Volume", menu, 3);
    Listen(Control<Button>("Area", menu, 4), "area").focusable = false;
    Listen(Control<Button>("Quit", menu, 5), "quit").isCancel = true;
    Listen(Control<Button>("Help", menu, 6), "help").shortcutKey = Key::P;
    dialog = &Element("Dialog", {0.5f, 0.5f}, {1080, 1920});
    dialog->AddComponent<FocusScope>();
    dialog->AddComponent<CanvasGroup>();
    Listen(Control<Button>("Yes", *dialog, 7), "yes").isDefault = true;
    Listen(Control<Button>("No", *dialog, 8), "no").isCancel = true;
    dialog->SetActive(false);
    engine.AwakenNewObjects();
  }

  // Small controls in a row, apart from each other.
  template <class C>
  C& Control(const std::string& name, GameObject& parent, int slot) {
    // Slots lie 120 units apart and controls are 100 wide, which leaves gaps of 20. Slot 8, the
    // last one used, has the offset 60 + 960 = 1020 on a canvas 1080 wide.
    GameObject& object =
        Element(name, {0, 0}, {100, 80}, {60.0f + 120.0f * static_cast<float>(slot), 100}, &parent);
    return object.AddComponent<C>();
  }
  // Captures the name by value, since the callback runs long after the parameter is gone. Returns
  // the button so that the caller can set a flag on it in the same statement.
  Button& Listen(Button& button, std::string name) {
    _subscriptions.push_back(button.onClick.Observe([this, name] { heard.push_back(name); }));
    return button;
  }
  // Queues all the keys before a single step, so they are handled in one frame and in the order
  // given. Tests that need a frame between two keys call this twice.
  void Keys(std::initializer_list<Key> keys, bool shift = false) {
    for (Key key : keys) keyboard->ScriptPress(key, shift);
    runner.Step();
  }
  std::string FocusedName() { return focus->Focused() ? focus->Focused()->Owner().Name() : "none"; }

  Keyboard* keyboard = nullptr;
  UiFocus* focus = nullptr;
  GameObject* dialog = nullptr;
  std::vector<std::string> heard;
  // A member and not a local, so the subscription lasts as long as the fixture.
  Subscription _closeOnNo;

 private:
  // Declared after `heard`, so it is destroyed first; the callbacks it holds write to that list.
  std::vector<Subscription> _subscriptions;
};

TEST_F(UiFocusTest, TabGoesRoundTheUsableButtonsAndTogglesOfThePanelOnTopInDrawOrder) {
  std::vector<std::string> order;
  for (Selectable* control : focus->FocusOrder()) order.push_back(control->Owner().Name());
  EXPECT_THAT(order, ElementsAre("Play", "Music", "Quit", "Help"))
      << "not the locked button, the slider or the unfocusable area";

  std::vector<std::string> stops;
  // Five presses for four stops, so the last one shows the wrap from Help to Play.
  for (int i = 0; i < 5; ++i) {
    Keys({Key::Tab});
    stops.push_back(FocusedName());
  }
  EXPECT_THAT(stops, ElementsAre("Play", "Music", "Quit", "Help", "Play"));
  // The focus stands on Play, the first stop, so one step back has to come out at the last.
  Keys({Key::Tab}, true);
  EXPECT_EQ(FocusedName(), "Help") << "Shift+Tab goes back, round the end";
  focus->Focus(nullptr);
  Keys({Key::Tab}, true);
  EXPECT_EQ(FocusedName(), "Help") << "from no focus, Shift+Tab starts at the end";

  // Help still has the focus when the dialog opens. The step lets the focus service notice that
  // Help's panel is covered.
  dialog->SetActive(true);
  runner.Step();
  EXPECT_EQ(FocusedName(), "none") << "the focused button is no longer on the panel on top";
  // From no focus, the first Tab lands on Yes and the second on No, both within one frame.
  Keys({Key::Tab, Key::Tab});
  EXPECT_EQ(FocusedName(), "No");
  EXPECT_FALSE(focus->Focus(engine.Find("Canvas/Menu/Play")->GetComponent<Button>()))
      << "the menu is under the dialog";

  // The focus was on No. Once the dialog stops blocking presses the menu counts as the top panel,
  // so Tab starts afresh at its first control.
  dialog->GetComponent<CanvasGroup>()->blocksRaycasts = false;
  Keys({Key::Tab});
  EXPECT_EQ(FocusedName(), "Play") << "a dialog that lets presses through is not on top";
}

TEST_F(UiFocusTest, SpaceOrEnterPressesTheFocusedControlElseThePanelsMainButton) {
  Keys({Key::Enter});
  Keys({Key::Space});
  EXPECT_THAT(heard, ElementsAre("play", "play"));
  heard.clear();
  // Two Tabs reach Music and Space acts on it in the same frame, so the focus moves at once and
  // not at the end of the step. Music starts on, hence "music off" first.
  Keys({Key::Tab, Key::Tab, Key::Space});
  EXPECT_THAT(heard, ElementsAre("music off")) << "a focused toggle flips";
  Keys({Key::Enter});
  EXPECT_THAT(heard, ElementsAre("music off", "music on"));

  heard.clear();
  // Music still had the focus when the dialog opened, and no frame passes before Enter is queued.
  // The key must go by the panels as they are now, not by the old focus.
  dialog->SetActive(true);
  Keys({Key::Enter});
  EXPECT_THAT(heard, ElementsAre("yes")) << "the dialog's main button, not the menu's";
  // The dialog still covers the menu although it is unusable, so neither its own buttons nor Play
  // and Quit beneath it may answer.
  dialog->GetComponent<CanvasGroup>()->interactable = false;
  Keys({Key::Enter, Key::Escape});
  EXPECT_THAT(heard, ElementsAre("yes")) << "a panel that cannot be used takes no key";
}

TEST_F(UiFocusTest, EscapePressesThePanelsWayBackAndAShortcutItsButton) {
  Keys({Key::Escape, Key::P});
  EXPECT_THAT(heard, ElementsAre("quit", "help"));
  heard.clear();
  dialog->SetActive(true);
  Keys({Key::Escape, Key::P});
  EXPECT_THAT(heard, ElementsAre("no")) << "the menu's shortcut is under the dialog";

  // Each press acts on the panel on top when it comes: the way back closes the dialog, and
  // the next key reaches the menu again.
  heard.clear();
  // Added beside the listener that records "no", so one press of the button both leaves its entry
  // and closes the dialog.
  _closeOnNo = engine.Find("Canvas/Dialog/No")->GetComponent<Button>()->onClick.Observe([this] {
    dialog->SetActive(false);
  });
  // Both keys are handled in one step. Choosing the panel once per frame would send the second
  // Escape to the closed dialog, and "quit" would be missing.
  Keys({Key::Escape, Key::Escape});
  EXPECT_THAT(heard, ElementsAre("no", "quit"));
}

TEST_F(UiFocusTest, RepeatsMoveTheFocusButPressNothingAndThePointerTakesTheFocusAway) {
  // ScriptPress has no argument for a repeat, so the event is built by hand. It is zeroed first,
  // then marked as a repeated Return.
  keyboard->HandleSdlEvent([] {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_RETURN;
    event.key.repeat = 1;
    return event;
  }());
  runner.Step();
  EXPECT_THAT(heard, IsEmpty()) << "holding Enter down presses once";

  Keys({Key::Tab});
  ASSERT_EQ(FocusedName(), "Play");
  // The controls sit in a row at a height of 100, so this point is on bare menu. A press there
  // still clears the focus.
  Press({900, 1500});
  EXPECT_EQ(FocusedName(), "none");
  Release();

  Keys({Key::Tab, Key::Tab});
  engine.Find("Canvas/Menu/Music")->GetComponent<Toggle>()->interactable = false;
  runner.Step();
  EXPECT_EQ(FocusedName(), "none") << "a control that can no longer be used lets go";
}

TEST_F(UiFocusTest, TheFocusedControlWearsARingOverEverything) {
  screen->SetCapture(true);
  runner.Step();
  // Counted before anything is focused, so the test needs no assumption about what else is drawn.
  const size_t quads = screen->LastFrame().overlay.QuadCount();
  Keys({Key::Tab});
  const QuadLayer& layer = screen->LastFrame().overlay;
  ASSERT_EQ(layer.QuadCount(), quads + 1);
  // The last quad in the layer is drawn over the others, which is what puts the ring on top.
  const size_t ring = layer.QuadCount() - 1;
  // The mode travels as a float in the vertex; adding 0.5 before the cast rounds it to the nearest
  // whole number. A quad owns four vertices, so its first is at ring * 4.
  EXPECT_EQ(static_cast<int>(layer.Vertices()[ring * 4].params.x + 0.5f),
            static_cast<int>(QuadMode::Ring));
  glm::vec2 low(1e9f);
  glm::vec2 high(-1e9f);
  for (size_t i = ring * 4; i < ring * 4 + 4; ++i) {
    low = glm::min(low, glm::vec2(layer.Vertices()[i].position));
    high = glm::max(high, glm::vec2(layer.Vertices()[i].position));
  }
  // The ring stands out by the gap plus its own width on both sides, so each dimension grows by
  // twice that sum from 100 × 80.
  const float grow = focus->ringGap + focus->ringWidth;
  EXPECT_EQ(high - low, glm::vec2(100, 80) + 2 * grow) << "around the Play button";
}

}  // namespace
}  // namespace hoopcraft::platform
