#pragma once

#include <glm/vec3.hpp>

#include "platform/app/engine.h"
#include "scenes/content.h"

namespace hoopcraft {

// The turntable the hoop stand is built on: an object at the ring's centre, resting at the
// angles (0°, 180°, 0°), which the hoop assembly ("Hoop") hangs under. On a court with a
// turning hoop it carries the HoopBlocker (with the AudioSource of its hit sound), which turns
// it about its vertical axis and with it the whole stand (ring, net, backboard, score volumes,
// pole), and a disc shows on the floor.
// Everywhere else it simply holds the hoop still.
class HoopTurntable {
 public:
  static constexpr const char* kName = "Turntable";
  // How the hoop blocker's turns are written: from and back to these angles.
  static constexpr glm::vec3 kRestAngles{0, 180, 0};

  HoopTurntable() = delete;

  // The turntable under `court`, at the ring's centre; build the hoop under it.
  static platform::GameObject& Make(platform::Engine& engine, platform::GameObject& court,
                                    const glm::vec3& ringCentre);

  // On a court with a turning hoop: the HoopBlocker on the turntable, and its disc. After the
  // court's hoop has been built.
  static void AddTurning(platform::Engine& engine, platform::GameObject& court,
                         const Content::Court& content);
};

}  // namespace hoopcraft
