#include "scenes/content_loader.h"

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

class Checker {
 public:
  explicit Checker(std::vector<std::string>& faults) : _faults(faults) {}

  void Document(const json& root, Content& content) {
    if (!root.is_object()) {
      Fault("content", "must be an object with \"courts\", not " + Describe(root));
      return;
    }
    OnlyKeys(root, "", {"courts", "assets"});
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
        Court((*courts)[i], Index("courts", i), names, content.courts.emplace_back());
      }
    }
  }

  void Court(const json& court, const std::string& path, std::map<std::string, size_t>& names,
             Content::Court& out) {
    if (!court.is_object()) {
      Fault(path, "must be an object with a name and levels, not " + Describe(court));
      return;
    }
    OnlyKeys(court, path, {"name", "levels"});
    CourtName(court, path, names, out);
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
