#include <fmt/format.h>

#include <CLI/CLI.hpp>

int main(int argc, char** argv) {
  CLI::App app{"Hoopcraft: a 3D basketball shooting game"};
  bool headless = false;
  app.add_flag("--headless", headless, "Run without a window");
  CLI11_PARSE(app, argc, argv);
  fmt::print(stderr, "hoopcraft: the game scene arrives with the game spine; nothing to run yet\n");
  return 0;
}
