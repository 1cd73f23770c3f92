/*
 * Checks the options panel's switches and volume sliders in a headless game: what each changes at
 * once, what it saves and what a restart brings back. Tests act through console commands, or on
 * the slider components directly, then read the recorded events and the stored values. The fixture
 * keeps a cursor into the event list, so each read covers only what happened since the previous
 * one. Calling Launch() again replaces the game on the same data directory, which is how saved
 * settings are shown to survive.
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
#include "platform/ui/slider.h"
#include "scenes/content_loader.h"
#include "support/object_at.h"
#include "support/temp_dir.h"

namespace hoopcraft {
namespace {

using nlohmann::json;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The names double as parts of object paths: "Sound" leads to UI/OptionsMenu/Sound/Toggle.
const char* const kSwitches[] = {"Sound", "Music", "Vibration"};

// The built-in game, headless, with a console on it; started again on the same data directory
// as a player would restart it.
class SettingsTest : public ::testing::Test {
 protected:
  SettingsTest() { Launch(); }

  // Takes the console down before the game it was built on, and the old game down before a new one
  // opens the same directory. The cursor returns to 0 so that the new game's start-up events are
  // read too. References into the old game are dead after this.
  void Launch() {
    _console.reset();
    game.reset();
    game.emplace(GameApp::Options{ContentLoader::BuiltIn().content, dir.Path(), 1, false});
    _console.emplace(*game, in, out);
    _seen = 0;
    Ok({{"cmd", "frames"}, {"n", 2}});
  }

  // A refused command is recorded as a failure, but the answer is still returned and the test goes
  // on.
  json Ok(const json& command) {
    json answer = json::parse(_console->Answer(command.dump()));
    EXPECT_EQ(answer["ok"], true) << command.dump() << " → " << answer.dump();
    return answer;
  }
  void OpenOptions() { Ok({{"cmd", "click"}, {"path", "UI/MainMenu/Options"}}); }
  void Switch(const std::string& name, bool on) {
    Ok({{"cmd", "toggle"}, {"path", "UI/OptionsMenu/" + name + "/Toggle"}, {"on", on}});
  }
  bool IsOn(const std::string& name) {
    return Ok({{"cmd", "object"}, {"path", "UI/OptionsMenu/" + name + "/Toggle"}})["isOn"];
  }
  bool OffShown(const std::string& name) {
    return Ok({{"cmd", "object"},
               {"path", "UI/OptionsMenu/" + name + "/Toggle/Track/Off"}})["activeSelf"];
  }
  // Reads through `store`, where the switches are saved; the volume sliders are saved in the
  // preferences and read through `pref`.
  json Stored(const std::string& key) { return Ok({{"cmd", "store"}, {"key", key}})["value"]; }
  // The recorded events of a kind since the last call, as "field=value" of one field.
  std::vector<std::string> Events(const std::string& kind, const std::string& field) {
    std::vector<std::string> found;
    const json answer = Ok({{"cmd", "events"}, {"since", _seen}});
    // Moves past everything in the answer, not just the kind asked for. After Events("volume",
    // ...) the sound events of the same stretch are gone as well, so a test gets one kind and one
    // field per stretch.
    _seen = answer["last"];
    for (const json& event : answer["events"]) {
      if (event["kind"] != kind) continue;
      const json& value = event[field];
      // Strings are returned without quotes and other values as JSON text, so a floating-point
      // zero reads "0.0", not "0".
      found.push_back(value.is_string() ? value.get<std::string>() : value.dump());
    }
    return found;
  }

  // Declared before the game, so the directory outlives it.
  testing::TempDir dir;
  std::optional<GameApp> game;
  std::istringstream in;
  std::ostringstream out;

 private:
  // Declared after the game, so it is destroyed first.
  std::optional<AutomationConsole> _console;
  uint64_t _seen = 0;
};

TEST_F(SettingsTest, AFirstRunHasEverySwitchOnAndNoOffImage) {
  OpenOptions();
  for (const char* name : kSwitches) {
    EXPECT_TRUE(IsOn(name)) << name;
    EXPECT_FALSE(OffShown(name)) << name;
  }
  // No event has been read since launch, so these are the two clips that started with the game.
  EXPECT_THAT(Events("sound", "clip"), ElementsAre("musicTrack", "townCourtAmbience"));
}

TEST_F(SettingsTest, EachSwitchAppliesAtOnceShowsItsOffImageAndIsSaved) {
  OpenOptions();
  // Called only to move the cursor past the start-up sounds, which would otherwise mix with those
  // the switches cause.
  Events("sound", "clip");
  Switch("Sound", false);
  EXPECT_THAT(Events("volume", "value"), ElementsAre("0.0")) << "all sound silenced at once";
  EXPECT_TRUE(OffShown("Sound"));
  EXPECT_EQ(Stored("AppVolumeEnabled"), false);

  Switch("Music", false);
  EXPECT_THAT(Events("sound", "action"), ElementsAre("pause")) << "the track only";
  EXPECT_TRUE(OffShown("Music"));
  EXPECT_EQ(Stored("GameMusicEnabled"), false);

  Switch("Vibration", false);
  // Switching vibration off plays nothing; only switching it on gives a sample.
  EXPECT_THAT(Events("haptic", "pattern"), IsEmpty());
  EXPECT_EQ(Stored("VibrationEnabled"), false);
  Switch("Vibration", true);
  EXPECT_THAT(Events("haptic", "pattern"), ElementsAre("soft")) << "one sample of the feel";
  EXPECT_FALSE(OffShown("Vibration"));
  EXPECT_EQ(Stored("VibrationEnabled"), true);

  Switch("Sound", true);
  Switch("Music", true);
  EXPECT_THAT(Events("volume", "value"), ElementsAre("1.0"));
  EXPECT_THAT(Events("sound", "action"), IsEmpty()) << "read above with the volume";
}

TEST_F(SettingsTest, TheSwitchesTakeTabAndSpaceOrEnter) {
  OpenOptions();
  Events("volume", "value");
  // The first Tab lands on Sound and the second on Music. Space works the one and Enter the other,
  // so both keys are covered.
  Ok({{"cmd", "key"}, {"key", "tab"}});
  Ok({{"cmd", "key"}, {"key", "space"}});
  EXPECT_FALSE(IsOn("Sound"));
  EXPECT_THAT(Events("volume", "value"), ElementsAre("0.0"));
  Ok({{"cmd", "key"}, {"key", "tab"}});
  Ok({{"cmd", "key"}, {"key", "enter"}});
  EXPECT_FALSE(IsOn("Music"));
  EXPECT_EQ(Stored("GameMusicEnabled"), false);
}

TEST_F(SettingsTest, SavedSwitchesApplyWhenTheGameStartsAgain) {
  OpenOptions();
  for (const char* name : kSwitches) Switch(name, false);
  // Restarts with all three switches saved as off. The reads that follow start from the new game's
  // first event.
  Launch();
  EXPECT_THAT(Events("volume", "value"), ElementsAre("0.0")) << "silent from the start";
  EXPECT_THAT(Events("sound", "clip"), IsEmpty()) << "no music and no ambience";
  // Checks the live variable in the game's assets, not just the saved value.
  EXPECT_EQ(Ok({{"cmd", "get"}, {"asset", "isVibrationEnabled"}})["value"], false);
  OpenOptions();
  for (const char* name : kSwitches) {
    EXPECT_FALSE(IsOn(name)) << name;
    EXPECT_TRUE(OffShown(name)) << name;
  }
  Switch("Music", true);
  EXPECT_THAT(Events("sound", "clip"), ElementsAre("musicTrack", "townCourtAmbience"))
      << "switched on, the music starts as it does at start-up";
}

TEST_F(SettingsTest, TheVolumeSlidersSetTheirGroupsAndAreSavedInThePreferences) {
  OpenOptions();
  // Discards the mix events of start-up, leaving only those the two SetValue calls make.
  Events("mix", "group");
  auto& music = testing::ComponentAt<platform::Slider>(game->GetEngine(),
                                                       "UI/OptionsMenu/MusicVolume/Slider");
  auto& effects = testing::ComponentAt<platform::Slider>(game->GetEngine(),
                                                         "UI/OptionsMenu/EffectsVolume/Slider");
  EXPECT_EQ(music.Value(), 100) << "full by default: every sound as loud as it was made";
  // Sliders run to 100 while the mix takes a fraction: 40 becomes 0.4, and the label beside the
  // slider shows 40%.
  music.SetValue(40);
  effects.SetValue(0);
  EXPECT_THAT(Events("mix", "value"), ElementsAre("0.4", "0.0"));
  EXPECT_EQ(Ok({{"cmd", "object"}, {"path", "UI/OptionsMenu/MusicVolume/Value"}})["text"], "40%");
  EXPECT_EQ(Ok({{"cmd", "pref"}, {"key", "MusicVolume"}})["value"], 40);
  EXPECT_EQ(Ok({{"cmd", "pref"}, {"key", "EffectsVolume"}})["value"], 0);

  // Ends the life of `music` and `effects`, which refer to components of the old game, so the
  // slider is looked up afresh below.
  Launch();
  EXPECT_THAT(Events("mix", "group"), ElementsAre("music", "effects"))
      << "applied again when the game starts";
  EXPECT_EQ(
      testing::ComponentAt<platform::Slider>(game->GetEngine(), "UI/OptionsMenu/MusicVolume/Slider")
          .Value(),
      40);
}

}  // namespace
}  // namespace hoopcraft
