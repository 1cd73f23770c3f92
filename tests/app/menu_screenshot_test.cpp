#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "core/constants/game_state.h"
#include "platform/app/window.h"
#include "platform/input/pointer.h"
#include "platform/render/camera.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/shared/event_channel.h"
#include "platform/shared/variable.h"
#include "platform/storage/persistent_store.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"
#include "scenes/content.h"
#include "scenes/content_loader.h"
#include "support/graphics_drivers.h"
#include "support/object_at.h"
#include "support/screenshot_picture.h"
#include "support/temp_dir.h"

namespace hoopcraft {
namespace {

using Constants::GameState;
using platform::Rect;
using testing::Picture;

bool IsWhite(glm::ivec3 c) {
  return c.r > 235 && c.g > 235 && c.b > 235;
}
// The game-over title's red (e63946), not the pinks of its edges over the white card.
bool IsTitleRed(glm::ivec3 c) {
  return c.r > 190 && c.g < 90 && c.b < 100;
}
bool IsPromptOrange(glm::ivec3 c) {
  return c.r > 230 && c.g > 90 && c.g < 150 && c.b < 60;
}

// The bounds of a set of pixels, in screen pixels.
Rect Bounds(const std::vector<glm::ivec2>& points) {
  glm::vec2 low(1e9f);
  glm::vec2 high(-1e9f);
  for (const glm::ivec2 p : points) {
    low = glm::min(low, glm::vec2(p));
    high = glm::max(high, glm::vec2(p) + 1.0f);
  }
  return {low, high - low};
}

std::vector<glm::ivec2> Inside(const std::vector<glm::ivec2>& points, const Rect& rect) {
  std::vector<glm::ivec2> inside;
  for (const glm::ivec2 p : points) {
    if (rect.Contains(glm::vec2(p) + 0.5f)) inside.push_back(p);
  }
  return inside;
}

std::vector<glm::ivec2> Outside(const std::vector<glm::ivec2>& points, const Rect& rect) {
  std::vector<glm::ivec2> outside;
  for (const glm::ivec2 p : points) {
    if (!rect.Contains(glm::vec2(p) + 0.5f)) outside.push_back(p);
  }
  return outside;
}

// The game itself on SDL's offscreen video driver (real OpenGL frames, no display), in a
// 540×960 window, where a canvas unit is half a pixel.
class MenuScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::GraphicsOptions options;
    options.window.videoDriver = "offscreen";
    options.window.size = glm::ivec2(540, 960);
    try {
      game.emplace(GameApp::Options{ContentLoader::BuiltIn().content, dir.Path(), 1, false},
                   options);
      testing::KeepGraphicsDriversLoaded();
    } catch (const platform::DisplayError& error) {
      GTEST_SKIP() << "no OpenGL 3.3 context can be created here: " << error.what();
    }
    game->Start();
    game->RunFrames(5);
  }

  Picture Shoot(const std::string& name) {
    const std::string path = (dir.Path() / name).string();
    std::optional<platform::ScreenshotResult> result;
    game->GetGraphics().scene->RequestScreenshot(
        path, 1, [&result](const platform::ScreenshotResult& r) { result = r; });
    game->RunFrames(1);
    EXPECT_TRUE(result && result->ok) << (result ? result->error : "no result");
    return testing::ReadScreenshot(path, name);
  }

  // The prompt pulses while the level waits; its colours are measured at the pulse's height.
  void WaitForThePromptAtFullStrength() {
    const auto& group = Get<platform::CanvasGroup>("UI/MainMenu/TapToPlay/Prompt");
    game->RunFrames(10);
    for (int i = 0; i < 240 && group.alpha < 0.999f; ++i) game->RunFrames(1);
    ASSERT_GE(group.alpha, 0.999f) << "the pulse comes back to full strength every 2 s";
  }

  platform::GameObject& At(const std::string& path) {
    return testing::ObjectAt(game->GetEngine(), path);
  }
  template <class C>
  C& Get(const std::string& path) {
    return testing::ComponentAt<C>(game->GetEngine(), path);
  }
  Rect ScreenRectOf(const std::string& path) {
    return Get<platform::RectTransform>(path).ScreenRect();
  }
  // Where the layout puts a label's ink, in screen pixels of the 540×960 window.
  Rect InkOf(const std::string& path) {
    const auto* label = &Get<platform::TextLabel>(path);
    const Rect canvas = label->TextCanvasRect();
    constexpr float kScale = 0.5f;
    return {{canvas.min.x * kScale, (1920 - canvas.Max().y) * kScale}, canvas.size * kScale};
  }
  void Click(const std::string& path) {
    ASSERT_TRUE(Get<platform::Button>(path).Click()) << path;
    game->RunFrames(2);
  }
  platform::Variable<std::string>& State() {
    return game->GetEngine().Assets().Get<platform::Variable<std::string>>("gameState");
  }

  testing::TempDir dir;
  std::optional<GameApp> game;
};

void ExpectNotBlank(const Picture& picture) {
  ASSERT_EQ(picture.width, 540);
  ASSERT_EQ(picture.height, 960);
  EXPECT_GT(picture.DistinctColours(), 50u) << "shapes, text and their smooth edges";
}

TEST_F(MenuScreenshotTest, TheMainMenuShowsTheLevelAndTheTapToPlayPrompt) {
  WaitForThePromptAtFullStrength();
  const Picture picture = Shoot("main_menu.png");
  ExpectNotBlank(picture);

  const Rect prompt = ScreenRectOf("UI/MainMenu/TapToPlay/Prompt");
  const auto orange = picture.Where(IsPromptOrange);
  ASSERT_GT(orange.size(), 10000u) << "the prompt's pill";
  // Besides the court's orange ring and the square on its board, and the current level's icon
  // in the court's row, nothing else is that orange.
  const auto outside = Outside(Outside(orange, prompt), ScreenRectOf("UI/MainMenu/Zone"));
  EXPECT_LT(outside.size(), 400u);
  const auto promptText = Inside(picture.Where(IsWhite), prompt);
  EXPECT_GT(promptText.size(), 1000u) << "TAP TO PLAY is written on it";

  const Rect level = ScreenRectOf("UI/MainMenu/Level/Text");
  const auto levelInk = Inside(picture.Where(IsWhite), level);
  ASSERT_GT(levelInk.size(), 500u) << "the level label";
  const Rect drawn = Bounds(levelInk);
  const Rect laidOut = InkOf("UI/MainMenu/Level/Text");
  EXPECT_NEAR(drawn.Center().x, laidOut.Center().x, 3);
  EXPECT_NEAR(drawn.Center().y, laidOut.Center().y, 6);

  // A tap on the prompt, through the window's pointer, starts play and the prompt goes.
  auto& pointer = *game->GetEngine().Service<platform::Pointer>();
  pointer.ScriptPress(prompt.Center());
  game->RunFrames(1);
  pointer.ScriptRelease();
  game->RunFrames(2);
  ASSERT_EQ(State().Value(), GameState::GameStarted);
  const Picture playing = Shoot("playing.png");
  EXPECT_TRUE(Inside(playing.Where(IsPromptOrange), prompt).empty());
  EXPECT_GT(Inside(playing.Where(IsWhite), level).size(), 500u) << "the level label stays";
}

TEST_F(MenuScreenshotTest, TheGameOverPanelIsTitledWithTheLevelWhereItsLayoutSays) {
  game->GetEngine().Assets().Get<platform::Variable<int32_t>>("currentLevel").SetValue(7);
  State().SetValue(GameState::GameStarted);
  State().SetValue(GameState::GameOver);
  game->RunFrames(60);
  ASSERT_EQ(Get<platform::TextLabel>("UI/GameOverMenu/Title").text, "LEVEL 7 FAILED");
  const Picture picture = Shoot("game_over.png");
  ExpectNotBlank(picture);

  const Rect card = ScreenRectOf("UI/GameOverMenu/Card");
  EXPECT_TRUE(
      IsWhite(picture.At(static_cast<int>(card.min.x) + 40, static_cast<int>(card.Center().y))))
      << "the card";
  // The court's sky in the corner, dimmed to well under half its brightness.
  const glm::vec3 sky = ContentLoader::BuiltIn().content.courts[0].look.sky * 255.0f;
  const glm::ivec3 corner = picture.At(10, 10);
  EXPECT_TRUE(corner.r < sky.r / 2 && corner.g < sky.g / 2 && corner.b < sky.b / 2)
      << "the court is dimmed around it";

  // The title's red ink lies in the title's rectangle, where its layout puts the text, and
  // nowhere else on the card's rows (the badge's red circle sits above them).
  const Rect title = ScreenRectOf("UI/GameOverMenu/Title");
  const auto red = picture.Where(IsTitleRed);
  const auto titleInk = Inside(red, title);
  ASSERT_GT(titleInk.size(), 1500u) << "LEVEL 7 FAILED is drawn";
  const Rect drawn = Bounds(titleInk);
  const Rect laidOut = InkOf("UI/GameOverMenu/Title");
  // The layout's box runs from the first letter's pen to the last one's advance and from the
  // ascent to the descent: the ink lies a few pixels inside it.
  EXPECT_NEAR(drawn.Center().x, laidOut.Center().x, 3);
  EXPECT_NEAR(drawn.Width(), laidOut.Width(), 10);
  EXPECT_NEAR(drawn.Center().y, laidOut.Center().y, 6);
  const Rect badge = ScreenRectOf("UI/GameOverMenu/Badge");
  for (const glm::ivec2 p : red) {
    const glm::vec2 centre = glm::vec2(p) + 0.5f;
    if (!title.Contains(centre) && !badge.Contains(centre)) {
      ADD_FAILURE() << "red ink outside the title at " << p.x << ", " << p.y;
      break;
    }
  }
}

struct PanelShot {
  const char* file;
  std::function<void()> show;
  const char* button;  // the path of the panel's main button
  glm::ivec3 face;     // its colour
};

glm::ivec3 Rgb(uint32_t hex) {
  return {hex >> 16 & 0xff, hex >> 8 & 0xff, hex & 0xff};
}

TEST_F(MenuScreenshotTest, EveryOtherPanelDrawsItsCardAndItsButtonWhereTheLayoutSays) {
  const std::vector<PanelShot> shots = {
      {"options.png", [this] { Click("UI/MainMenu/Options"); }, "UI/OptionsMenu/Back",
       Rgb(0xff7a1a)},
      {"pause.png",
       [this] {
         Click("UI/OptionsMenu/Back");
         Click("UI/MainMenu/Pause");
       },
       "UI/PauseMenu/Resume", Rgb(0xff7a1a)},
      {"level_complete.png",
       [this] {
         Click("UI/PauseMenu/Resume");
         State().SetValue(GameState::GameComplete);
         game->RunFrames(60);
       },
       "UI/GameCompleteMenu/NextLevel", Rgb(0x2bb673)},
  };
  for (const PanelShot& shot : shots) {
    SCOPED_TRACE(shot.file);
    shot.show();
    const Picture picture = Shoot(shot.file);
    ExpectNotBlank(picture);
    const Rect button = ScreenRectOf(shot.button);
    const glm::ivec3 face = picture.At(static_cast<int>(button.min.x + button.Height() * 0.15f),
                                       static_cast<int>(button.Center().y));
    EXPECT_LT(glm::length(glm::vec3(face - shot.face)), 12.0f)
        << "the button's face: " << face.r << ", " << face.g << ", " << face.b;
  }
}

// The court's row shows pictures the game drew of the courts, in their own colours.
TEST_F(MenuScreenshotTest, TheCourtsRowShowsThisCourtsAndTheNextCourtsPictures) {
  const Picture picture = Shoot("court_row.png");
  const Content content = ContentLoader::BuiltIn().content;
  const auto near = [](const glm::vec3& colour) {
    const glm::vec3 target = colour * 255.0f;
    return [target](glm::ivec3 c) { return glm::length(glm::vec3(c) - target) < 14; };
  };
  const Rect current = ScreenRectOf("UI/MainMenu/Zone/Current");
  const Rect next = ScreenRectOf("UI/MainMenu/Zone/Next");
  const float area = current.Width() * current.Height();
  for (const auto& [rect, court] : {std::pair{current, 0}, std::pair{next, 1}}) {
    SCOPED_TRACE(content.courts[static_cast<size_t>(court)].name);
    const Content::Look& look = content.courts[static_cast<size_t>(court)].look;
    EXPECT_GT(Inside(picture.Where(near(look.ground)), rect).size(), area * 0.1f) << "its floor";
    EXPECT_GT(Inside(picture.Where(near(look.paint)), rect).size(), area * 0.05f) << "its lane";
  }
  const Rect icon = ScreenRectOf("UI/MainMenu/Zone/Levels/Level1/Icon");
  EXPECT_GT(Inside(picture.Where(IsPromptOrange), icon).size(), icon.Width() * icon.Height() * 0.3f)
      << "the level being played";
}

TEST_F(MenuScreenshotTest, TheGiftPanelSaysWhatThePlayerReceivesOverAHiddenMainMenu) {
  Click("UI/MainMenu/TapToPlay/DailyGift");
  const Picture picture = Shoot("gift.png");
  ExpectNotBlank(picture);
  const Rect amount = ScreenRectOf("UI/GiftMenu/Amount");
  const auto ink = [](glm::ivec3 c) { return c.r < 60 && c.g < 70 && c.b > 60 && c.b < 120; };
  EXPECT_GT(Inside(picture.Where(ink), amount).size(), 800u) << "YOU RECEIVED n COINS";
  const Rect collect = ScreenRectOf("UI/GiftMenu/Collect");
  const glm::ivec3 face = picture.At(static_cast<int>(collect.min.x + collect.Height() * 0.15f),
                                     static_cast<int>(collect.Center().y));
  EXPECT_LT(glm::length(glm::vec3(face - Rgb(0x2bb673))), 12.0f) << "the collect button";
  const Rect level = ScreenRectOf("UI/MainMenu/Level/Text");
  EXPECT_TRUE(Inside(picture.Where(IsWhite), level).empty()) << "the main menu is hidden";

  Click("UI/GiftMenu/Collect");
  ASSERT_TRUE(At("UI/MainMenu").ActiveSelf());
  // And the court in play, for whoever keeps the screenshots: the score on the board, the
  // hearts under the net.
  State().SetValue(GameState::GameStarted);
  game->GetEngine()
      .Assets()
      .Get<platform::EventChannel<platform::GameObject*>>("onScoredTheShot")
      .Raise(nullptr);
  game->RunFrames(70);
  Shoot("in_play.png");
}

// The word after each throw: "+1" in navy (1c2b54), "SWISH" in the prompt's orange, "MISS" in
// red (e6384a), over the ring and under the score on the board.
TEST_F(MenuScreenshotTest, EachThrowsWordShowsOverTheRingUnderTheScore) {
  auto channel = [this](const char* name) -> platform::EventChannel<platform::GameObject*>& {
    return game->GetEngine().Assets().Get<platform::EventChannel<platform::GameObject*>>(name);
  };
  const auto navy = [](glm::ivec3 c) { return c.r < 60 && c.g < 70 && c.b > 60 && c.b < 120; };
  const auto red = [](glm::ivec3 c) { return c.r > 190 && c.g < 90 && c.b > 40 && c.b < 110; };
  const struct {
    const char* file;
    const char* word;
    std::function<void()> play;
    std::function<bool(glm::ivec3)> ink;
  } throws[] = {
      {"word_basket.png", "+1",
       [&] {
         channel("onBallHitToTheRim").Raise(nullptr);
         channel("onScoredTheShot").Raise(nullptr);
       },
       navy},
      {"word_swish.png", "SWISH", [&] { channel("onScoredTheShot").Raise(nullptr); },
       IsPromptOrange},
      {"word_miss.png", "MISS", [&] { channel("onMissedTheShot").Raise(nullptr); }, red},
  };
  State().SetValue(GameState::GameStarted);
  game->RunFrames(2);
  const std::string court = "Game/Courts/Court1/";
  const auto* camera = platform::Camera::Main(game->GetEngine());
  const auto onScreen = [camera](glm::vec3 world) {
    return glm::vec2(camera->WorldToScreenPoint(world));
  };
  const auto& score = Get<platform::TextMesh>(court + "Turntable/Hoop/Score");
  const glm::vec3 scoreAt = At(court + "Turntable/Hoop/Score").GetTransform().Position();
  const float scoreBottom = onScreen(scoreAt - glm::vec3(0, score.size / 2, 0)).y;
  const glm::vec3 wordAt = At(court + "HoopDisplays/Callout").GetTransform().Position();
  const glm::vec2 word = onScreen(wordAt);
  // Wide enough for the longest word; as high as it rises, clear of the hearts under the net.
  const Rect around{{word.x - 130, onScreen(wordAt + glm::vec3(0, 0.45f, 0)).y},
                    {260, onScreen(wordAt - glm::vec3(0, 0.25f, 0)).y -
                              onScreen(wordAt + glm::vec3(0, 0.45f, 0)).y}};
  for (const auto& each : throws) {
    SCOPED_TRACE(each.word);
    each.play();
    game->RunFrames(55);  // near the end of its second, still wholly there
    ASSERT_EQ(Get<platform::TextMesh>(court + "HoopDisplays/Callout").text, each.word);
    const Picture picture = Shoot(each.file);
    const auto ink = Inside(picture.Where(each.ink), around);
    EXPECT_GT(ink.size(), 80u) << "the word, drawn";
    if (ink.empty()) continue;
    EXPECT_GT(Bounds(ink).min.y, scoreBottom) << "under the score, which it must not hide";
  }
  EXPECT_EQ(score.text, "2");
}

TEST_F(MenuScreenshotTest, TheLoadingPanelCoversEverything) {
  At("UI/LoadingMenu").SetActive(true);
  const Picture picture = Shoot("loading.png");
  ExpectNotBlank(picture);
  EXPECT_EQ(picture.At(5, 5), Rgb(0x15203f));
  const Rect ball = ScreenRectOf("UI/LoadingMenu/Ball");
  const auto orange = picture.Where(IsPromptOrange);
  EXPECT_GT(Inside(orange, ball).size(), static_cast<size_t>(ball.Width() * ball.Height() * 0.3f))
      << "the ball, seams and all";
  EXPECT_EQ(Inside(orange, ball).size(), orange.size());
}

// The volleyball's blue and yellow panels (1f5fbf, f5c518), lit.
bool IsVolleyballBlue(glm::ivec3 c) {
  return c.b > 110 && c.b > c.r + 60 && c.b > c.g + 30;
}
bool IsVolleyballYellow(glm::ivec3 c) {
  return c.r > 150 && c.g > 110 && c.b < 60 && c.r - c.g < 70;
}

TEST_F(MenuScreenshotTest, AFullRewardBarOffersTheRewardAndTheUnlockedBallTurnsInThePanel) {
  auto& store = *game->GetEngine().Service<platform::PersistentStore>();
  store.SaveInt("CurrentRewardProgress", 80);
  State().SetValue(GameState::GameStarted);
  State().SetValue(GameState::GameComplete);
  // A second until the panel shows, then a point a frame up to the full bar.
  game->RunFrames(60 + 25 + 5);
  ASSERT_TRUE(At("UI/GameCompleteMenu/GetReward").ActiveInHierarchy());
  const Picture full = Shoot("reward_bar_full.png");
  ExpectNotBlank(full);
  const Rect bar = ScreenRectOf("UI/GameCompleteMenu/RewardProgress/Bar");
  const glm::ivec3 fill = full.At(glm::vec2(bar.Max().x - 12, bar.Center().y));
  EXPECT_LT(glm::length(glm::vec3(fill - Rgb(0xffc233))), 12.0f) << "the bar is gold to its end";

  Click("UI/GameCompleteMenu/GetReward");
  game->RunFrames(3);
  const Picture unlocked = Shoot("reward_unlocked.png");
  const Rect shown = ScreenRectOf("UI/GameCompleteMenu/RewardObject/Placeholder");
  const size_t blue = Inside(unlocked.Where(IsVolleyballBlue), shown).size();
  const size_t yellow = Inside(unlocked.Where(IsVolleyballYellow), shown).size();
  EXPECT_GT(blue, 500u) << "the volleyball's blue panels, in its place";
  EXPECT_GT(yellow, 500u) << "and its yellow ones";
  EXPECT_EQ(unlocked.Where(IsVolleyballBlue).size(), blue) << "nowhere else, not on the court";
  // It turns: a moment later its panels have moved.
  game->RunFrames(20);
  const Picture later = Shoot("reward_unlocked_later.png");
  EXPECT_NE(Inside(later.Where(IsVolleyballBlue), shown),
            Inside(unlocked.Where(IsVolleyballBlue), shown));
}

}  // namespace
}  // namespace hoopcraft
