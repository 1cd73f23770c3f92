// The browser build's entry. The page (web/index.html) starts it once WebGL 2 is known to be
// there and no other tab plays; main loads the saves from the browser's storage and returns,
// and the game goes on from the browser's event loop: its frames (BrowserMainLoop), the page
// hiding (PageVisibility), each save flushed to IndexedDB (BrowserStorage), and the page's
// test hook (hoopcraft_page_command).
//
// The page hands it the desktop's service flags, as its deployer sets them in the page:
//   --remote-config URL    the remote configuration's address (else the content's, if any)
//   --analytics-url URL    where the analytics events are uploaded (else nowhere)
#include <emscripten.h>
#include <emscripten/html5.h>
#include <fmt/format.h>

#include <exception>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/game_app.h"
#include "app/page_console.h"
#include "platform/app/window.h"
#include "platform/audio/sdl_audio_mixer.h"
#include "platform/services/web_address.h"
#include "platform/text/untrusted_text.h"
#include "platform/web/browser_main_loop.h"
#include "platform/web/browser_storage.h"
#include "platform/web/page_visibility.h"
#include "scenes/content_loader.h"

namespace {

using hoopcraft::GameApp;
using json = nlohmann::json;

// The data directory: save.db and prefs.db, kept in IndexedDB.
constexpr const char* kDataFolder = "/hoopcraft";
constexpr const char* kCanvas = "#canvas";

// The service addresses the page gives; empty, with `problem` set, when one cannot be used.
struct ServiceFlags {
  std::optional<std::string> remoteConfigUrl;
  std::optional<std::string> analyticsUrl;
};

std::optional<ServiceFlags> ReadFlags(int argc, char** argv, std::string& problem) {
  ServiceFlags flags;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    std::optional<std::string>* target = flag == "--remote-config"   ? &flags.remoteConfigUrl
                                         : flag == "--analytics-url" ? &flags.analyticsUrl
                                                                     : nullptr;
    if (target == nullptr || i + 1 >= argc) {
      problem = fmt::format(
          "the page gives \"{}\"{}: the game takes --remote-config URL and --analytics-url URL",
          hoopcraft::platform::UntrustedText::Printable(flag),
          target == nullptr ? "" : " without its address");
      return std::nullopt;
    }
    const std::string address = argv[++i];
    if (std::string wrong = hoopcraft::platform::WebAddress::Check(address); !wrong.empty()) {
      problem = fmt::format("{}: \"{}\" cannot be used: {}", flag,
                            hoopcraft::platform::UntrustedText::Printable(address), wrong);
      return std::nullopt;
    }
    *target = address;
  }
  return flags;
}

// Tells the page, which shows it in place of the game.
void ShowProblem(const std::string& text) {
  fmt::print(stderr, "hoopcraft: {}\n", text);
  // clang-format off
  EM_ASM({ if (Module.hoopcraftProblem) Module.hoopcraftProblem(UTF8ToString($0)); },
         text.c_str());
  // clang-format on
}

// The page's one game. It lives from main to the end of the page: the browser calls back into
// it long after main has returned.
class PageGame {
 public:
  void Load(ServiceFlags flags) {
    _flags = std::move(flags);
    _storage.Load([this](bool loaded) { Play(loaded); });
  }

  // The page's test hook; the answer lives until the next call.
  const char* Command(const char* line) {
    _answer = _console ? _console->Answer(line ? line : "")
                       : json{{"ok", false}, {"error", "the game has not started yet"}}.dump();
    return _answer.c_str();
  }

 private:
  void Play(bool storageLoaded) {
    if (!storageLoaded) {
      // clang-format off
      EM_ASM({ if (Module.hoopcraftNotice) Module.hoopcraftNotice(
          "This browser keeps no saves for this page: progress lasts until the tab closes."); });
      // clang-format on
    }
    try {
      if (!StartGame()) return;
    } catch (const std::exception& error) {
      ShowProblem(fmt::format("the game failed to start: {}", error.what()));
      return;
    }
    _loop->Start();
  }

  bool StartGame() {
    auto content = hoopcraft::ContentLoader::BuiltIn();
    if (!content.Ok()) {
      ShowProblem(
          fmt::format("the built-in content has faults: {}", fmt::join(content.faults, "; ")));
      return false;
    }
    GameApp::Options options{std::move(content.content), kDataFolder, 1, true,
                             GameApp::EventRecording::Recent};
    // No threads here: each save is written before it returns, then handed to IndexedDB.
    options.storeSync = hoopcraft::platform::StoreSync::Full;
    options.storeWritten = [this] { _storage.Flush(); };
    options.logFile = false;
    options.remoteConfigUrl = _flags.remoteConfigUrl;
    options.analyticsUrl = _flags.analyticsUrl;
    // As the desktop's windowed game, it opens on its splash.
    options.splash = true;
    try {
      _game = std::make_unique<GameApp>(std::move(options), Graphics());
    } catch (const hoopcraft::platform::DisplayError& error) {
      ShowProblem(error.what());
      return false;
    }
    _game->Start();
    // Opening the stores may have made or moved files.
    _storage.Flush();
    hoopcraft::platform::Engine& engine = _game->GetEngine();
    hoopcraft::platform::Window& window = *_game->GetGraphics().window;
    _loop = std::make_unique<hoopcraft::platform::BrowserMainLoop>(engine, window, [] {
      // clang-format off
      EM_ASM({ if (Module.hoopcraftFirstFrame) Module.hoopcraftFirstFrame(); });
      // clang-format on
    });
    _visibility = std::make_unique<hoopcraft::platform::PageVisibility>(
        engine, window, [this] { _storage.Flush(); });
    _console = std::make_unique<hoopcraft::PageConsole>(*_game, [this] { return Status(); });
    return true;
  }

  static hoopcraft::platform::GraphicsOptions Graphics() {
    hoopcraft::platform::GraphicsOptions graphics;
    graphics.window.videoDriver = "emscripten";
    // The page's style sizes the canvas; the window follows it, at the screen's full density.
    double width = 0;
    double height = 0;
    emscripten_get_element_css_size(kCanvas, &width, &height);
    if (width >= 1 && height >= 1) {
      graphics.window.size = glm::ivec2(static_cast<int>(width), static_cast<int>(height));
    }
    graphics.window.rememberPlacement = false;
    graphics.window.highDpi = true;
    return graphics;
  }

  json Status() const {
    const auto& times = _loop->FrameTimes();
    const auto& storage = _storage.GetStatus();
    const glm::ivec2 size = _game->GetGraphics().window->Size();
    return {{"frames", times.frames},
            {"sound", Sound()},
            {"workMs", times.work},
            {"worstWorkMs", times.worstWork},
            {"intervals", times.intervals},
            {"intervalMs", times.intervalTotal},
            {"screen", {size.x, size.y}},
            {"storage",
             {{"flushes", storage.flushes},
              {"written", storage.written},
              {"failed", storage.failed},
              {"writing", storage.writing}}}};
  }

  // The browser lets a page's Web Audio play only after the player's first touch, click or
  // key: until then the mixer mixes nothing.
  json Sound() const {
    const auto* mixer = dynamic_cast<const hoopcraft::platform::SdlAudioMixer*>(
        _game->GetEngine().Service<hoopcraft::platform::AudioMixer>());
    if (mixer == nullptr) return nullptr;
    return {{"driver", mixer->Device().driver}, {"mixedFrames", mixer->MixedFrames()}};
  }

  ServiceFlags _flags;
  hoopcraft::platform::BrowserStorage _storage{kDataFolder};
  std::unique_ptr<GameApp> _game;
  std::unique_ptr<hoopcraft::platform::BrowserMainLoop> _loop;
  std::unique_ptr<hoopcraft::platform::PageVisibility> _visibility;
  std::unique_ptr<hoopcraft::PageConsole> _console;
  std::string _answer;
};

PageGame& ThePage() {
  static PageGame page;
  return page;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* hoopcraft_page_command(const char* line) {
  return ThePage().Command(line);
}

int main(int argc, char** argv) {
  std::string problem;
  std::optional<ServiceFlags> flags = ReadFlags(argc, argv, problem);
  if (!flags) {
    ShowProblem(problem);
    return 2;
  }
  ThePage().Load(std::move(*flags));
  return 0;
}
