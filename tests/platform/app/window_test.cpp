#include "platform/app/window.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/app/engine.h"

namespace hoopcraft::platform {
namespace {

// Sets or clears an environment variable for the test's duration.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value) : _name(name) {
    if (const char* old = std::getenv(name)) _old = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnvironment() {
    if (_old) {
      ::setenv(_name, _old->c_str(), 1);
    } else {
      ::unsetenv(_name);
    }
  }

 private:
  const char* _name;
  std::optional<std::string> _old;
};

TEST(WindowTest, WithoutADisplayTheWindowSaysSoInOneLineInsteadOfFallingBack) {
  ScopedEnvironment display("DISPLAY", nullptr);
  ScopedEnvironment wayland("WAYLAND_DISPLAY", nullptr);
  ScopedEnvironment driver("SDL_VIDEODRIVER", nullptr);
  Engine engine;
  engine.Log().SetStderrEnabled(false);
  try {
    Window window(engine, WindowOptions{});
    FAIL() << "a window opened on " << window.VideoDriver();
  } catch (const DisplayError& error) {
    EXPECT_STREQ(error.what(), Window::kNoDisplayMessage);
  }
}

TEST(WindowTest, AnUnknownVideoDriverIsNamedInTheError) {
  Engine engine;
  engine.Log().SetStderrEnabled(false);
  WindowOptions options;
  options.videoDriver = "no-such-driver";
  EXPECT_THAT([&] { Window window(engine, options); },
              ::testing::ThrowsMessage<DisplayError>(::testing::HasSubstr("'no-such-driver'")));
}

}  // namespace
}  // namespace hoopcraft::platform
