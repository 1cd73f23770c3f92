#include "scenes/content_loader.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <system_error>

#include "core/constants/game_state.h"
#include "scenes/court_layout.h"
#include "scenes/default_content.h"

namespace hoopcraft {
namespace {

using nlohmann::json;

std::string Describe(const json& value) {
  std::string text = value.dump();
  if (text.size() > 40) text = text.substr(0, 37) + "...";
  return text;
}

std::string Join(const std::string& path, std::string_view key) {
  return path.empty() ? std::string(key) : path + "." + std::string(key);
}

std::string Index(const std::string& path, size_t index) {
  return path + "[" + std::to_string(index) + "]";
}

// Finds keys given twice in one object while parsing; the parsed document keeps only the
// last, which would hide the first from every other check.
class DuplicateKeyFinder {
 public:
  explicit DuplicateKeyFinder(std::vector<std::string>& faults) : _faults(faults) {}

  bool operator()(int /*depth*/, json::parse_event_t event, json& parsed) {
    switch (event) {
      case json::parse_event_t::object_start:
        CountElement();
        _frames.emplace_back(false);
        break;
      case json::parse_event_t::array_start:
        CountElement();
        _frames.emplace_back(true);
        break;
      case json::parse_event_t::object_end:
      case json::parse_event_t::array_end:
        _frames.pop_back();
        break;
      case json::parse_event_t::key:
        NoteKey(parsed.get<std::string>());
        break;
      case json::parse_event_t::value:
        CountElement();
        break;
    }
    return true;
  }

 private:
  struct Frame {
    explicit Frame(bool array) : isArray(array) {}
    bool isArray = false;
    size_t index = 0;  // elements seen so far, in an array
    std::string key;   // the key being read, in an object
    std::set<std::string> keys;
  };

  void CountElement() {
    if (!_frames.empty() && _frames.back().isArray) ++_frames.back().index;
  }

  void NoteKey(std::string key) {
    Frame& frame = _frames.back();
    frame.key = key;
    if (!frame.keys.insert(std::move(key)).second) {
      _faults.push_back(CurrentPath() + ": is given twice in the same object");
    }
  }

  std::string CurrentPath() const {
    std::string path;
    for (const Frame& frame : _frames) {
      path = frame.isArray ? Index(path, frame.index - 1) : Join(path, frame.key);
    }
    return path;
  }

  std::vector<std::string>& _faults;
  std::vector<Frame> _frames;
};

// Shooting places nearer the ring than this have no sensible line of throw.
constexpr float kLeastShootingDistance = 1.0f;
// The power bar's largest strength, in percent.
constexpr float kStrongestSwipe = 100.0f;
// The court reaches this far beyond its shooting areas and board, and this high over the ring.
constexpr float kCourtMargin = 2.0f;
constexpr float kHeadroom = 2.5f;
constexpr int32_t kMostBasketsPerCoin = 1000;

// The range a number of the content must lie in.
struct Limits {
  float low = -FLT_MAX;
  float high = FLT_MAX;
  bool lowIncluded = true;
};

class Checker {
 public:
  explicit Checker(std::vector<std::string>& faults) : _faults(faults) {}

  void Document(const json& root, Content& content) {
    if (!root.is_object()) {
      Fault("content", "must be an object with \"courts\", not " + Describe(root));
      return;
    }
    OnlyKeys(root, "", {"courts", "shooter", "assets", "throwables", "coins"});
    if (const auto shooter = root.find("shooter"); shooter != root.end()) {
      ShooterTuning(*shooter, content.shooter);
    }
    if (const auto throwables = root.find("throwables"); throwables != root.end()) {
      Throwables(*throwables, content.throwables);
    }
    if (const auto coins = root.find("coins"); coins != root.end())
      CoinTuning(*coins, content.coins);
    Courts(root, content);
    if (const auto assets = root.find("assets"); assets != root.end()) Assets(*assets, content);
  }

 private:
  void Fault(const std::string& path, const std::string& problem) {
    _faults.push_back(path + ": " + problem);
  }

  void OnlyKeys(const json& object, const std::string& path,
                std::initializer_list<std::string_view> known) {
    for (const auto& [key, value] : object.items()) {
      bool found = false;
      std::string list;
      for (std::string_view each : known) {
        found = found || each == key;
        list += (list.empty() ? "" : ", ") + std::string(each);
      }
      if (!found) Fault(Join(path, key), "unknown key (known here: " + list + ")");
    }
  }

  std::optional<int32_t> Integer(const json& value, const std::string& path) {
    if (!value.is_number_integer()) {
      Fault(path, "must be a whole number, not " + Describe(value));
      return std::nullopt;
    }
    const bool fits = value.is_number_unsigned()
                          ? value.get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX)
                          : value.get<int64_t>() >= INT32_MIN && value.get<int64_t>() <= INT32_MAX;
    if (!fits) {
      Fault(path, Describe(value) + " is out of range");
      return std::nullopt;
    }
    return static_cast<int32_t>(value.get<int64_t>());
  }

  std::optional<float> Float(const json& value, const std::string& path) {
    if (!value.is_number()) {
      Fault(path, "must be a number, not " + Describe(value));
      return std::nullopt;
    }
    const double number = value.get<double>();
    if (!std::isfinite(number) || std::fabs(number) > FLT_MAX) {
      Fault(path, Describe(value) + " is out of range");
      return std::nullopt;
    }
    return static_cast<float>(number);
  }

  void Courts(const json& root, Content& content) {
    const auto courts = root.find("courts");
    if (courts == root.end()) {
      Fault("courts", "missing; the game needs at least one court");
    } else if (!courts->is_array()) {
      Fault("courts", "must be a list of courts, not " + Describe(*courts));
    } else if (courts->empty()) {
      Fault("courts", "holds no court; the game needs at least one");
    } else {
      std::map<std::string, size_t> names;
      for (size_t i = 0; i < courts->size(); ++i) {
        const size_t faultsBefore = _faults.size();
        Court((*courts)[i], Index("courts", i), names, content.courts.emplace_back());
        // A court already at fault would only repeat its faults here.
        if (_faults.size() == faultsBefore) {
          CourtReach(content.courts.back(), Index("courts", i), content.shooter);
          CourtPlaces(content.courts.back(), Index("courts", i), content.throwables);
        }
      }
    }
  }

  void Court(const json& court, const std::string& path, std::map<std::string, size_t>& names,
             Content::Court& out) {
    if (!court.is_object()) {
      Fault(path, "must be an object with a name and levels, not " + Describe(court));
      return;
    }
    OnlyKeys(court, path,
             {"name", "look", "hoop", "shootingAreas", "ball", "levels", "coinPosition", "bombs"});
    CourtName(court, path, names, out);
    CourtShape(court, path, out);
    ReadVector<3>(court, path, "coinPosition", out.coinPosition);
    const auto levels = court.find("levels");
    if (levels == court.end()) {
      Fault(Join(path, "levels"), "missing; a court needs at least one level");
    } else if (!levels->is_array()) {
      Fault(Join(path, "levels"), "must be a list of levels, not " + Describe(*levels));
    } else if (levels->empty()) {
      Fault(Join(path, "levels"), "holds no level; a court needs at least one");
    } else {
      for (size_t j = 0; j < levels->size(); ++j) {
        Level((*levels)[j], Index(Join(path, "levels"), j), out.levels.emplace_back());
      }
    }
    if (const auto bombs = court.find("bombs"); bombs != court.end()) {
      Bombs(*bombs, Join(path, "bombs"), out);
    }
  }

  // ---- Numbers with limits -------------------------------------------------------------

  static Limits Above(float low) { return {low, FLT_MAX, false}; }
  static Limits AtLeast(float low) { return {low, FLT_MAX, true}; }
  static Limits Between(float low, float high) { return {low, high, true}; }

  static std::string Number(float value) {
    std::ostringstream text;
    text << value;
    return text.str();
  }

  static std::string Metres(float value) {
    std::ostringstream text;
    text.setf(std::ios::fixed);
    text.precision(2);
    text << value << " m";
    return text.str();
  }

  bool Within(float value, const Limits& limits, const std::string& path) {
    const bool aboveLow = limits.lowIncluded ? value >= limits.low : value > limits.low;
    if (aboveLow && value <= limits.high) return true;
    if (limits.high == FLT_MAX) {
      Fault(path, Number(value) + " must be " + (limits.lowIncluded ? "at least " : "more than ") +
                      Number(limits.low));
    } else {
      Fault(path,
            Number(value) + " must be from " + Number(limits.low) + " to " + Number(limits.high));
    }
    return false;
  }

  // Reads object[key] into `out` when present and valid; `out` keeps its default otherwise.
  void ReadFloat(const json& object, const std::string& path, std::string_view key, float& out,
                 const Limits& limits = {}) {
    const auto found = object.find(key);
    if (found == object.end()) return;
    const std::string at = Join(path, key);
    if (const auto value = Float(*found, at); value && Within(*value, limits, at)) out = *value;
  }

  void ReadBool(const json& object, const std::string& path, std::string_view key, bool& out) {
    const auto found = object.find(key);
    if (found == object.end()) return;
    if (found->is_boolean()) {
      out = found->get<bool>();
    } else {
      Fault(Join(path, key), "must be true or false, not " + Describe(*found));
    }
  }

  template <int N>
  void ReadVector(const json& object, const std::string& path, std::string_view key,
                  glm::vec<N, float>& out, const Limits& limits = {}) {
    const auto found = object.find(key);
    if (found == object.end()) return;
    const std::string at = Join(path, key);
    if (!found->is_array() || found->size() != N) {
      Fault(at, std::string("must be a list of ") + std::to_string(N) + " numbers " +
                    (N == 2 ? "[x, y]" : "[x, y, z]") + ", not " + Describe(*found));
      return;
    }
    glm::vec<N, float> vector(0.0f);
    bool valid = true;
    for (int i = 0; i < N; ++i) {
      const std::string item = Index(at, static_cast<size_t>(i));
      const auto component = Float((*found)[static_cast<size_t>(i)], item);
      valid = valid && component && Within(*component, limits, item);
      if (component) vector[i] = *component;
    }
    if (valid) out = vector;
  }

  // "#rrggbb".
  void ReadColor(const json& object, const std::string& path, std::string_view key,
                 glm::vec3& out) {
    const auto found = object.find(key);
    if (found == object.end()) return;
    const std::string at = Join(path, key);
    const std::string text = found->is_string() ? found->get<std::string>() : "";
    const bool wellFormed =
        text.size() == 7 && text[0] == '#' &&
        text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!wellFormed) {
      Fault(at, "must be a colour \"#rrggbb\", not " + Describe(*found));
      return;
    }
    for (int i = 0; i < 3; ++i) {
      const int channel = std::stoi(text.substr(1 + 2 * static_cast<size_t>(i), 2), nullptr, 16);
      out[i] = static_cast<float>(channel) / 255.0f;
    }
  }

  bool IsObject(const json& value, const std::string& path, const char* what) {
    if (value.is_object()) return true;
    Fault(path, std::string("must be an object of ") + what + ", not " + Describe(value));
    return false;
  }

  // ---- The shooter's tuning ------------------------------------------------------------

  void ShooterTuning(const json& shooter, Content::Shooter& out) {
    const std::string path = "shooter";
    if (!IsObject(shooter, path, "the shooter's tuning")) return;
    OnlyKeys(shooter, path,
             {"waitBeforeNextShoot", "waitCameraShake", "shootersMaxDistanceFromTargetPosition",
              "ballCountToInteractWithNet", "shootingRange", "stayInRangePercentage",
              "shootingHeightOffset", "targetPositionOffset", "shootFromRandomPositions"});
    ReadFloat(shooter, path, "waitBeforeNextShoot", out.waitBeforeNextShoot, AtLeast(0));
    ReadBool(shooter, path, "waitCameraShake", out.waitCameraShake);
    ReadFloat(shooter, path, "shootersMaxDistanceFromTargetPosition",
              out.shootersMaxDistanceFromTargetPosition, Above(0));
    if (const auto nets = shooter.find("ballCountToInteractWithNet"); nets != shooter.end()) {
      const std::string at = Join(path, "ballCountToInteractWithNet");
      if (const auto value = Integer(*nets, at)) {
        if (*value < 0) {
          Fault(at, std::to_string(*value) + " is negative");
        } else {
          out.ballCountToInteractWithNet = *value;
        }
      }
    }
    ReadFloat(shooter, path, "shootingRange", out.shootingRange, AtLeast(0));
    ReadFloat(shooter, path, "stayInRangePercentage", out.stayInRangePercentage, Above(0));
    ReadVector<2>(shooter, path, "shootingHeightOffset", out.shootingHeightOffset, AtLeast(0));
    ReadFloat(shooter, path, "targetPositionOffset", out.targetPositionOffset);
    ReadBool(shooter, path, "shootFromRandomPositions", out.shootFromRandomPositions);
  }

  // ---- A court's look, hoop, shooting areas and ball ------------------------------------

  void CourtShape(const json& court, const std::string& path, Content::Court& out) {
    if (const auto look = court.find("look"); look != court.end()) {
      LookColours(*look, Join(path, "look"), out.look);
    }
    if (const auto ball = court.find("ball"); ball != court.end()) {
      BallSettings(*ball, Join(path, "ball"), out.ball);
    }
    if (const auto hoop = court.find("hoop"); hoop != court.end()) {
      HoopSettings(*hoop, Join(path, "hoop"), out);
    }
    if (const auto areas = court.find("shootingAreas"); areas != court.end()) {
      ShootingAreas(*areas, Join(path, "shootingAreas"), out);
    }
  }

  void LookColours(const json& look, const std::string& path, Content::Look& out) {
    if (!IsObject(look, path, "colours")) return;
    OnlyKeys(look, path,
             {"sky", "ground", "lines", "paint", "backboard", "rim", "net", "pole", "ball"});
    ReadColor(look, path, "sky", out.sky);
    ReadColor(look, path, "ground", out.ground);
    ReadColor(look, path, "lines", out.lines);
    ReadColor(look, path, "paint", out.paint);
    ReadColor(look, path, "backboard", out.backboard);
    ReadColor(look, path, "rim", out.rim);
    ReadColor(look, path, "net", out.net);
    ReadColor(look, path, "pole", out.pole);
    ReadColor(look, path, "ball", out.ball);
  }

  void BallSettings(const json& ball, const std::string& path, Content::Ball& out) {
    if (!IsObject(ball, path, "ball settings")) return;
    OnlyKeys(ball, path, {"radius", "mass", "bounciness"});
    ReadFloat(ball, path, "radius", out.radius, Between(0.05f, 0.5f));
    ReadFloat(ball, path, "mass", out.mass, Above(0));
    ReadFloat(ball, path, "bounciness", out.bounciness, Between(0, 1));
  }

  void HoopSettings(const json& hoop, const std::string& path, Content::Court& court) {
    if (!IsObject(hoop, path, "hoop settings")) return;
    Content::Hoop& out = court.hoop;
    OnlyKeys(hoop, path,
             {"position", "rimRadius", "rimThickness", "rimBounciness", "backboardSize",
              "backboardGap", "backboardBounciness", "netDepth", "aimPastCentre"});
    ReadVector<3>(hoop, path, "position", out.position);
    ReadFloat(hoop, path, "rimRadius", out.rimRadius, Above(0));
    ReadFloat(hoop, path, "rimThickness", out.rimThickness, Between(0.005f, 0.05f));
    ReadFloat(hoop, path, "rimBounciness", out.rimBounciness, Between(0, 1));
    ReadVector<2>(hoop, path, "backboardSize", out.backboardSize, Above(0));
    ReadFloat(hoop, path, "backboardGap", out.backboardGap, AtLeast(0));
    ReadFloat(hoop, path, "backboardBounciness", out.backboardBounciness, Between(0, 1));
    ReadFloat(hoop, path, "netDepth", out.netDepth, Between(0.1f, 1.0f));
    ReadFloat(hoop, path, "aimPastCentre", out.aimPastCentre, Between(-0.1f, 0.1f));
    if (out.position.y < 1) {
      Fault(Join(path, "position"), "the ring is " + Number(out.position.y) +
                                        " m high; it must hang at least 1 m above the ground");
    }
    const float passage = court.ball.radius + out.rimThickness;
    if (out.rimRadius <= passage) {
      Fault(Join(path, "rimRadius"), Number(out.rimRadius) + " leaves no room for the ball (" +
                                         Number(court.ball.radius) + " m) inside the ring");
    }
  }

  void ShootingAreas(const json& areas, const std::string& path, Content::Court& court) {
    if (!areas.is_array()) {
      Fault(path, "must be a list of box volumes, not " + Describe(areas));
      return;
    }
    if (areas.empty()) {
      Fault(path, "holds no area; a court needs at least one place to shoot from");
      return;
    }
    court.shootingAreas.clear();
    for (size_t i = 0; i < areas.size(); ++i) {
      const std::string at = Index(path, i);
      Content::ShootingArea& area = court.shootingAreas.emplace_back();
      if (!IsObject(areas[i], at, "\"center\" and \"size\"")) continue;
      OnlyKeys(areas[i], at, {"center", "size"});
      if (!areas[i].contains("center")) Fault(Join(at, "center"), "missing");
      if (!areas[i].contains("size")) Fault(Join(at, "size"), "missing");
      ReadVector<3>(areas[i], at, "center", area.center);
      ReadVector<3>(areas[i], at, "size", area.size, Above(0));
    }
  }

  // Checks that need the court's whole shape and the shooter's tuning.
  void CourtReach(const Content::Court& court, const std::string& path,
                  const Content::Shooter& shooter) {
    const glm::vec3 target = CourtLayout::TargetPoint(court);
    for (size_t i = 0; i < court.shootingAreas.size(); ++i) {
      const std::string at = Index(Join(path, "shootingAreas"), i);
      const Content::ShootingArea& area = court.shootingAreas[i];
      const glm::vec3 low = area.center - area.size / 2.0f;
      const glm::vec3 high = area.center + area.size / 2.0f;
      if (high.y <= 0) {
        Fault(at, "its top face lies at " + Metres(high.y) + ", not above the ground");
      }
      const glm::vec2 ring(court.hoop.position.x, court.hoop.position.z);
      const glm::vec2 nearest =
          glm::clamp(ring, glm::vec2(low.x, low.z), glm::vec2(high.x, high.z));
      if (glm::length(ring - nearest) < kLeastShootingDistance) {
        Fault(at, "reaches within " + Metres(glm::length(ring - nearest)) +
                      " of the ring, horizontally; shooting places must keep " +
                      Metres(kLeastShootingDistance) + " away");
      }
      float farthest = 0;
      for (const float x : {low.x, high.x}) {
        for (const float z : {low.z, high.z}) {
          farthest = std::max(farthest, glm::length(glm::vec3(x, high.y, z) - target));
        }
      }
      const float strength = farthest / shooter.shootersMaxDistanceFromTargetPosition * 100;
      if (strength > kStrongestSwipe) {
        Fault(at, "its far corner is " + Metres(farthest) +
                      " from the hoop's target point and would need a swipe of " +
                      Number(std::round(strength)) + " percent; the power bar gives at most " +
                      Number(kStrongestSwipe));
      }
    }
  }

  void CourtName(const json& court, const std::string& path, std::map<std::string, size_t>& names,
                 Content::Court& out) {
    const std::string namePath = Join(path, "name");
    const auto name = court.find("name");
    if (name == court.end()) {
      Fault(namePath, "missing; every court has a name");
    } else if (!name->is_string() || name->get<std::string>().empty()) {
      Fault(namePath, "must be a non-empty text, not " + Describe(*name));
    } else {
      out.name = name->get<std::string>();
      const size_t index = names.size();
      if (const auto [first, added] = names.emplace(out.name, index); !added) {
        Fault(namePath, Describe(*name) + " is already the name of courts[" +
                            std::to_string(first->second) + "]");
      }
    }
  }

  void Level(const json& level, const std::string& path, Content::Level& out) {
    if (!level.is_object()) {
      Fault(path, "must be an object of level rules, not " + Describe(level));
      return;
    }
    OnlyKeys(level, path, {"requiredBasketCount", "shouldScoreInARow", "maxFailedBasketCount"});
    if (const auto baskets = level.find("requiredBasketCount"); baskets != level.end()) {
      const std::string at = Join(path, "requiredBasketCount");
      if (const auto value = Integer(*baskets, at)) {
        if (*value < 1) {
          Fault(at, std::to_string(*value) + " is less than 1 basket");
        } else if (*value > Content::kBasketIconCount) {
          Fault(at, std::to_string(*value) + " is more than the " +
                        std::to_string(Content::kBasketIconCount) + " basket icons");
        } else {
          out.requiredBasketCount = *value;
        }
      }
    }
    if (const auto inARow = level.find("shouldScoreInARow"); inARow != level.end()) {
      if (inARow->is_boolean()) {
        out.shouldScoreInARow = inARow->get<bool>();
      } else {
        Fault(Join(path, "shouldScoreInARow"), "must be true or false, not " + Describe(*inARow));
      }
    }
    if (const auto misses = level.find("maxFailedBasketCount"); misses != level.end()) {
      const std::string at = Join(path, "maxFailedBasketCount");
      if (const auto value = Integer(*misses, at)) {
        if (*value < 0) {
          Fault(at, std::to_string(*value) + " is negative; 0 means no miss limit");
        } else {
          out.maxFailedBasketCount = *value;
        }
      }
    }
  }

  // ---- Coins, bombs and the throwables -------------------------------------------------

  // Reads object[key] into `out` when present and a whole number within low…high.
  void ReadInteger(const json& object, const std::string& path, std::string_view key, int32_t& out,
                   int32_t low, int32_t high) {
    const auto found = object.find(key);
    if (found == object.end()) return;
    const std::string at = Join(path, key);
    const auto value = Integer(*found, at);
    if (!value) return;
    if (*value < low || *value > high) {
      Fault(at, std::to_string(*value) + " must be from " + std::to_string(low) + " to " +
                    std::to_string(high));
      return;
    }
    out = *value;
  }

  void CoinTuning(const json& coins, Content::Coins& out) {
    const std::string path = "coins";
    if (!IsObject(coins, path, "coin tuning")) return;
    OnlyKeys(coins, path, {"requiredBasketCountForCoinCreation"});
    ReadInteger(coins, path, "requiredBasketCountForCoinCreation",
                out.requiredBasketCountForCoinCreation, 1, kMostBasketsPerCoin);
  }

  void Throwables(const json& list, std::vector<Content::Throwable>& out) {
    const std::string path = "throwables";
    if (!list.is_array()) {
      Fault(path, "must be a list of throwable objects, not " + Describe(list));
      return;
    }
    if (list.empty()) {
      Fault(path, "holds no object; the player needs at least one to throw");
      return;
    }
    out.clear();
    std::map<std::string, size_t> names;
    for (size_t i = 0; i < list.size(); ++i) {
      ThrowableEntry(list[i], Index(path, i), names, out.emplace_back());
    }
  }

  void ThrowableEntry(const json& item, const std::string& path,
                      std::map<std::string, size_t>& names, Content::Throwable& out) {
    if (!IsObject(item, path, "\"name\", \"model\" and its physics")) return;
    OnlyKeys(item, path, {"name", "model", "radius", "mass", "bounciness"});
    ThrowableName(item, path, names, out);
    const auto model = item.find("model");
    if (model == item.end()) {
      Fault(Join(path, "model"), "missing; one of " + ModelNames());
    } else if (const auto known = ModelNamed(*model)) {
      out.model = *known;
    } else {
      Fault(Join(path, "model"),
            Describe(*model) + " is not a model (known: " + ModelNames() + ")");
    }
    ReadFloat(item, path, "radius", out.radius, Between(0.05f, 0.5f));
    ReadFloat(item, path, "mass", out.mass, Between(0.01f, 20));
    ReadFloat(item, path, "bounciness", out.bounciness, Between(0, 1));
  }

  void ThrowableName(const json& item, const std::string& path,
                     std::map<std::string, size_t>& names, Content::Throwable& out) {
    const std::string at = Join(path, "name");
    const auto name = item.find("name");
    if (name == item.end()) {
      Fault(at, "missing; every throwable has a name");
      return;
    }
    const std::string text = name->is_string() ? name->get<std::string>() : "";
    // The name is the template's object name, which paths join with '/'.
    if (text.empty() || text.find('/') != std::string::npos) {
      Fault(at, "must be a non-empty text without '/', not " + Describe(*name));
      return;
    }
    out.name = text;
    const size_t index = names.size();
    if (const auto [first, added] = names.emplace(text, index); !added) {
      Fault(at, Describe(*name) + " is already the name of throwables[" +
                    std::to_string(first->second) + "]");
    }
  }

  static const std::vector<std::pair<std::string_view, Content::ThrowableModel>>& Models() {
    using Model = Content::ThrowableModel;
    static const std::vector<std::pair<std::string_view, Model>> models = {
        {"basketball", Model::Basketball}, {"volleyball", Model::Volleyball},
        {"beachBall", Model::BeachBall},   {"tennisBall", Model::TennisBall},
        {"watermelon", Model::Watermelon}, {"goldenBall", Model::GoldenBall},
    };
    return models;
  }

  static std::optional<Content::ThrowableModel> ModelNamed(const json& value) {
    if (!value.is_string()) return std::nullopt;
    for (const auto& [name, model] : Models()) {
      if (value.get<std::string>() == name) return model;
    }
    return std::nullopt;
  }

  static std::string ModelNames() {
    std::string names;
    for (const auto& [name, model] : Models())
      names += (names.empty() ? "" : ", ") + std::string(name);
    return names;
  }

  void Bombs(const json& bombs, const std::string& path, Content::Court& court) {
    if (!bombs.is_array()) {
      Fault(path, "must be a list of bombs, not " + Describe(bombs));
      return;
    }
    for (size_t i = 0; i < bombs.size(); ++i) {
      const std::string at = Index(path, i);
      Content::Bomb& bomb = court.bombs.emplace_back();
      if (!IsObject(bombs[i], at, "\"position\" and \"levels\"")) continue;
      OnlyKeys(bombs[i], at, {"position", "levels"});
      if (!bombs[i].contains("position")) Fault(Join(at, "position"), "missing");
      ReadVector<3>(bombs[i], at, "position", bomb.position);
      BombLevels(bombs[i], Join(at, "levels"), court, bomb);
    }
  }

  void BombLevels(const json& bomb, const std::string& path, const Content::Court& court,
                  Content::Bomb& out) {
    const auto levels = bomb.find("levels");
    if (levels == bomb.end()) {
      Fault(path, "missing; name the levels the bomb lies on");
      return;
    }
    if (!levels->is_array() || levels->empty()) {
      Fault(path, "must be a list of the court's level numbers (from 1), not " + Describe(*levels));
      return;
    }
    const int32_t count = static_cast<int32_t>(court.levels.size());
    for (size_t i = 0; i < levels->size(); ++i) {
      const std::string at = Index(path, i);
      const auto level = Integer((*levels)[i], at);
      if (!level) continue;
      if (*level < 1 || *level > count) {
        Fault(at, std::to_string(*level) + " is not a level of this court (1 to " +
                      std::to_string(count) + ")");
      } else if (std::find(out.levels.begin(), out.levels.end(), *level) != out.levels.end()) {
        Fault(at, "level " + std::to_string(*level) + " is given twice");
      } else {
        out.levels.push_back(*level);
      }
    }
  }

  // Where the coin and the bombs may go, and whether every throwable fits the court's ring:
  // checks that need the court's whole shape.
  void CourtPlaces(const Content::Court& court, const std::string& path,
                   const std::vector<Content::Throwable>& throwables) {
    const Box3 area = PlayingSpace(court);
    if (!Inside(area, court.coinPosition, Content::Coins::kTriggerRadius)) {
      Fault(Join(path, "coinPosition"), OutsideTheCourt(court.coinPosition, area));
    }
    for (size_t i = 0; i < court.bombs.size(); ++i) {
      const std::string at = Join(Index(Join(path, "bombs"), i), "position");
      const glm::vec3& centre = court.bombs[i].position;
      if (!Inside(area, centre, Content::Bomb::kRadius)) {
        Fault(at, OutsideTheCourt(centre, area));
        continue;
      }
      for (size_t j = 0; j < court.shootingAreas.size(); ++j) {
        if (ReachesShootingArea(centre, court.shootingAreas[j], court.ball.radius)) {
          Fault(at, "the bomb reaches into shootingAreas[" + std::to_string(j) +
                        "], where the ball waits to be thrown");
        }
      }
    }
    const float passage = court.hoop.rimRadius - court.hoop.rimThickness;
    for (size_t i = 0; i < throwables.size(); ++i) {
      if (throwables[i].radius >= passage) {
        Fault(Join(Index("throwables", i), "radius"),
              Number(throwables[i].radius) + " m leaves no room for it inside the ring of " + path +
                  " (" + Number(court.hoop.rimRadius) + " m)");
      }
    }
  }

  struct Box3 {
    glm::vec3 low{0};
    glm::vec3 high{0};
  };

  // The space a thrown ball plays in: over the floor spanned by the shooting areas and the
  // hoop's board, with room to the sides, from the ground up to well above the highest arc.
  static Box3 PlayingSpace(const Content::Court& court) {
    Box3 box{court.hoop.position, court.hoop.position};
    const float board =
        court.hoop.backboardSize.x / 2 + court.hoop.rimRadius + court.hoop.backboardGap;
    box.low -= glm::vec3(board, 0, board);
    box.high += glm::vec3(board, 0, board);
    for (const Content::ShootingArea& area : court.shootingAreas) {
      box.low = glm::min(box.low, area.center - area.size / 2.0f);
      box.high = glm::max(box.high, area.center + area.size / 2.0f);
    }
    box.low = glm::vec3(box.low.x - kCourtMargin, 0, box.low.z - kCourtMargin);
    box.high = glm::vec3(box.high.x + kCourtMargin, court.hoop.position.y + kHeadroom,
                         box.high.z + kCourtMargin);
    return box;
  }

  // The whole sphere lies in the box, resting on the ground at the lowest.
  static bool Inside(const Box3& box, const glm::vec3& centre, float radius) {
    const glm::vec3 margin(radius);
    return glm::all(glm::greaterThanEqual(centre - margin, box.low)) &&
           glm::all(glm::lessThanEqual(centre + margin, box.high));
  }

  static std::string OutsideTheCourt(const glm::vec3& centre, const Box3& box) {
    auto span = [](float low, float high) { return Metres(low) + " to " + Metres(high); };
    return "[" + Number(centre.x) + ", " + Number(centre.y) + ", " + Number(centre.z) +
           "] lies outside the court (it must lie wholly within x " + span(box.low.x, box.high.x) +
           ", y " + span(box.low.y, box.high.y) + ", z " + span(box.low.z, box.high.z) + ")";
  }

  // The bomb touches the area's box or the space above its top face where the ball is placed.
  static bool ReachesShootingArea(const glm::vec3& centre, const Content::ShootingArea& area,
                                  float ballRadius) {
    const glm::vec3 low = area.center - area.size / 2.0f;
    const glm::vec3 high = area.center + area.size / 2.0f + glm::vec3(0, 2 * ballRadius, 0);
    const glm::vec3 nearest = glm::clamp(centre, low, high);
    return glm::length(centre - nearest) < Content::Bomb::kTriggerRadius;
  }

  void Assets(const json& assets, Content& content) {
    if (!assets.is_object()) {
      Fault("assets", "must be an object of starting values, not " + Describe(assets));
      return;
    }
    for (const auto& [name, value] : assets.items()) {
      const std::string path = Join("assets", name);
      const Catalogue::Entry* entry = Catalogue::Find(name);
      if (entry == nullptr) {
        Fault(path, "no shared variable or constant has this name");
      } else if (std::holds_alternative<std::monostate>(entry->start)) {
        Fault(path, "is an event channel, list or object reference and takes no starting value");
      } else if (auto start = StartingValue(*entry, value, path)) {
        content.startingValues[name] = std::move(*start);
      }
    }
  }

  std::optional<Catalogue::Value> StartingValue(const Catalogue::Entry& entry, const json& value,
                                                const std::string& path) {
    if (std::holds_alternative<int32_t>(entry.start)) return Integer(value, path);
    if (std::holds_alternative<float>(entry.start)) return Float(value, path);
    if (std::holds_alternative<bool>(entry.start)) {
      if (value.is_boolean()) return value.get<bool>();
      Fault(path, "must be true or false, not " + Describe(value));
      return std::nullopt;
    }
    if (std::holds_alternative<std::string>(entry.start)) return Text(entry, value, path);
    return Vector3(value, path);
  }

  std::optional<Catalogue::Value> Text(const Catalogue::Entry& entry, const json& value,
                                       const std::string& path) {
    if (!value.is_string()) {
      Fault(path, "must be a text, not " + Describe(value));
      return std::nullopt;
    }
    std::string text = value.get<std::string>();
    if (entry.name == "gameState" && !Constants::GameState::IsKnown(text)) {
      Fault(path, Describe(value) + " is not a game state");
      return std::nullopt;
    }
    return text;
  }

  std::optional<Catalogue::Value> Vector3(const json& value, const std::string& path) {
    if (!value.is_array() || value.size() != 3) {
      Fault(path, "must be a list of 3 numbers [x, y, z], not " + Describe(value));
      return std::nullopt;
    }
    glm::vec3 vector(0.0f);
    bool valid = true;
    for (int i = 0; i < 3; ++i) {
      const auto component =
          Float(value[static_cast<size_t>(i)], Index(path, static_cast<size_t>(i)));
      valid = valid && component.has_value();
      if (component) vector[i] = *component;
    }
    if (!valid) return std::nullopt;
    return vector;
  }

  std::vector<std::string>& _faults;
};

// nlohmann's messages begin with an error id that means nothing to a content author.
std::string SyntaxProblem(const json::parse_error& error) {
  std::string message = error.what();
  if (const size_t end = message.find("] "); end != std::string::npos) message.erase(0, end + 2);
  return message;
}

}  // namespace

ContentLoader::Result ContentLoader::Parse(std::string_view text) {
  Result result;
  json root;
  try {
    root = json::parse(text, DuplicateKeyFinder(result.faults));
  } catch (const json::parse_error& error) {
    result.faults.assign(1, "content: " + SyntaxProblem(error));
    return result;
  }
  Checker(result.faults).Document(root, result.content);
  return result;
}

ContentLoader::Result ContentLoader::FromFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::error_code error;
  if (!in || std::filesystem::is_directory(file, error)) {
    Result result;
    const std::string reason =
        std::filesystem::exists(file, error) ? "cannot be read" : "does not exist";
    result.faults.push_back(file.string() + ": " + reason);
    return result;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str());
}

ContentLoader::Result ContentLoader::BuiltIn() {
  return Parse(DefaultContentJson());
}

}  // namespace hoopcraft
