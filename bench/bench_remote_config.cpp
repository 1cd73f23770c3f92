// The remote configuration's fetch against a server that takes the connection and never
// answers: how long each frame of the headless game takes while the fetch waits (it must never
// block the frame loop), and when the fetch gives up (the 3 s timeout) and the game hears
// "default". Prints its figures; asserts nothing.

#include <arpa/inet.h>
#include <fmt/format.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>
#include <vector>

#include "app/game_app.h"
#include "platform/app/runner.h"
#include "platform/services/remote_config_service.h"
#include "scenes/content_loader.h"
#include "scratch_directory.h"

namespace {

using Clock = std::chrono::steady_clock;

// Listens on 127.0.0.1, takes each connection and says nothing.
class SilentServer {
 public:
  SilentServer() {
    _socket = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(_socket, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &length);
    _port = ntohs(address.sin_port);
    listen(_socket, 4);
  }
  ~SilentServer() { close(_socket); }
  int Port() const { return _port; }

 private:
  int _socket = -1;
  int _port = 0;
};

double Milliseconds(Clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

double ThreadCpuMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double Percentile(std::vector<double> values, double share) {
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<size_t>(share * values.size()))];
}

}  // namespace

int main() {
  SilentServer server;
  hoopcraft::bench::ScratchDirectory dir;
  hoopcraft::GameApp::Options options{hoopcraft::ContentLoader::BuiltIn().content, dir.Path(), 1,
                                      false};
  options.remoteConfigUrl = fmt::format("http://127.0.0.1:{}/config.json", server.Port());
  hoopcraft::GameApp game(std::move(options));
  game.Start();
  auto& engine = game.GetEngine();
  auto& service = *engine.Service<hoopcraft::platform::RemoteConfigService>();
  hoopcraft::platform::Runner runner(engine);

  // Wall time per frame, and the main thread's own CPU time: a frame that waited on the
  // network would show in the first; the machine handing the core to someone else shows in
  // the first only.
  std::vector<double> wall;
  std::vector<double> cpu;
  const Clock::time_point start = Clock::now();
  // Paced like the game's loop, so that the wait is as long in frames as in a real run.
  Clock::time_point next = start;
  while (!service.LastOrigin()) {
    const Clock::time_point before = Clock::now();
    const double cpuBefore = ThreadCpuMilliseconds();
    runner.Step();
    cpu.push_back(ThreadCpuMilliseconds() - cpuBefore);
    wall.push_back(Milliseconds(Clock::now() - before));
    next += std::chrono::microseconds(16667);
    std::this_thread::sleep_until(next);
    if (Clock::now() - start > std::chrono::seconds(10)) break;
  }
  const double gaveUp = Milliseconds(Clock::now() - start);
  if (wall.size() < 3) {
    fmt::print("the fetch answered within {} frames: nothing to measure\n", wall.size());
    return 1;
  }
  // The first frame starts the scene; the last one hears the answer.
  const std::vector<double> waitingWall(wall.begin() + 1, wall.end() - 1);
  const std::vector<double> waitingCpu(cpu.begin() + 1, cpu.end() - 1);
  fmt::print("remote config against a server that takes the connection and never answers:\n");
  fmt::print("  first frame (the game scene starts): {:.3f} ms\n", wall.front());
  fmt::print(
      "  {} frames while the fetch waited: wall median {:.3f} ms, p99 {:.3f} ms, worst "
      "{:.3f} ms; main thread CPU worst {:.3f} ms\n",
      waitingWall.size(), Percentile(waitingWall, 0.5), Percentile(waitingWall, 0.99),
      Percentile(waitingWall, 1), Percentile(waitingCpu, 1));
  fmt::print("  the frame that heard the answer: {:.3f} ms\n", wall.back());
  fmt::print(
      "  answer \"{}\" after {:.0f} ms (the fetch's limit is 3000 ms)\n",
      service.LastOrigin() ? hoopcraft::platform::ConfigOriginName(*service.LastOrigin()) : "none",
      gaveUp);
  return 0;
}
