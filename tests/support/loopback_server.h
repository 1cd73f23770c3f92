#pragma once

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace hoopcraft::testing {

// An HTTP server on 127.0.0.1 only, on a free port, for the services' tests. Add routes on
// Server() before Start(); Url("/path") is the address to give the service.
class LoopbackServer {
 public:
  LoopbackServer() = default;
  ~LoopbackServer() { Stop(); }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  httplib::Server& Server() { return _server; }

  void Start() {
    _port = _server.bind_to_any_port("127.0.0.1");
    if (_port <= 0) throw std::runtime_error("no loopback port to listen on");
    _thread = std::thread([this] { _server.listen_after_bind(); });
    while (!_server.is_running()) std::this_thread::yield();
  }

  void Stop() {
    Release();
    if (_thread.joinable()) {
      _server.stop();
      _thread.join();
    }
  }

  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(_port) + path;
  }

  // For a handler that must not answer yet: it waits here until Release (or Stop).
  void Hold() {
    std::unique_lock lock(_lock);
    _holding = true;
    ++_held;
    _changed.notify_all();
    _changed.wait(lock, [this] { return !_holding; });
  }
  void Release() {
    std::lock_guard lock(_lock);
    _holding = false;
    _changed.notify_all();
  }
  // Waits until a handler is being held; false after `seconds`.
  bool WaitUntilHeld(double seconds) {
    std::unique_lock lock(_lock);
    return _changed.wait_for(lock, std::chrono::duration<double>(seconds),
                             [this] { return _held > 0; });
  }

 private:
  httplib::Server _server;
  int _port = 0;
  std::thread _thread;
  std::mutex _lock;
  std::condition_variable _changed;
  bool _holding = false;
  int _held = 0;
};

}  // namespace hoopcraft::testing
