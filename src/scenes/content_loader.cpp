/*
 * Turns JSON text into a filled Content, together with a digest of the text and a list of faults
 * in plain words. Parse first measures nesting, then lets DocumentReader build the document from
 * parser events, then has Checker copy the values into Content and test them. Both share one list
 * of faults and carry on where they can, so a single run reports as much as possible. A value at
 * fault leaves its field at the default, so the content is fit for use only when the list is
 * empty. Checks that compare sections run after the sections they need, which makes the order of
 * calls in Checker::Document matter.
 */
#include "scenes/content_loader.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <system_error>

#include "core/constants/accessibility.h"
#include "core/constants/game_state.h"
#include "platform/services/web_address.h"
#include "platform/text/digest.h"
#include "platform/text/untrusted_text.h"
#include "scenes/content_keys.h"
#include "scenes/court_layout.h"
#include "scenes/default_content.h"
#include "shooting/movement_helpers.h"
#include "shooting/tap_aim.h"

namespace hoopcraft {
namespace {

using nlohmann::json;
using platform::UntrustedText;

// Deeper nesting than any content needs; the console's lines nest less still.
constexpr size_t kMaxNesting = 64;

// Writes a value of the document for a message, on one line. The `replace` handler matters: by
// default the library throws on text that isn't valid UTF-8, and a message about a bad value would
// then end the load.
std::string Describe(const json& value) {
  return UntrustedText::Printable(value.dump(-1, ' ', false, json::error_handler_t::replace));
}

// Adds a key to a path. At the root there is no dot, so Join("", "shooter") gives "shooter", while
// Join("courts[0]", "name") gives "courts[0].name". The key comes from the document, hence the
// pass through Printable.
std::string Join(const std::string& path, std::string_view key) {
  std::string segment = UntrustedText::Printable(key);
  return path.empty() ? segment : path + "." + segment;
}

// Counts from 0 as JSON lists do: Index("courts", 2) gives "courts[2]", the third court.
std::string Index(const std::string& path, size_t index) {
  return path + "[" + std::to_string(index) + "]";
}

// Builds the document from the parser's events, keeping the path of the value being read up to
// date as it goes (each value only replaces the last segment), so that a fault costs no more
// than the line it writes. On the way it finds keys given twice in one object (the document
// keeps only the last, which would hide the first from every other check) and numbers beyond a
// double's range, and reports a syntax error as a fault of the content.
class DocumentReader final : public json::json_sax_t {
 public:
  // Keeps a reference, so the list must outlive the reader. The caller goes on to hand the same
  // list to Checker.
  explicit DocumentReader(std::vector<std::string>& faults) : _faults(faults) {}

  // The document, once the parse has succeeded.
  json& Document() { return _root; }

  // The scalar events pass their value to Add, which returns true so that the parser goes on. What
  // a value may be isn't judged here; that is left to Checker, which knows the keys.
  bool null() override { return Add(nullptr); }
  bool boolean(bool value) override { return Add(value); }
  bool number_integer(number_integer_t value) override { return Add(value); }
  bool number_unsigned(number_unsigned_t value) override { return Add(value); }
  bool number_float(number_float_t value, const string_t& /*text*/) override { return Add(value); }
  bool string(string_t& value) override { return Add(std::move(value)); }
  // JSON text holds no binary values; the parser never calls this for it.
  bool binary(binary_t& /*value*/) override {
    // Returning false ends the parse, and since a fault is already recorded, Parse adds no general
    // message.
    _faults.push_back("content: holds binary data, which JSON text cannot");
    return false;
  }

  // The size is ignored because JSON text doesn't announce how many members follow; the containers
  // start empty and grow as values arrive.
  bool start_object(std::size_t /*size*/) override { return Open(json::object()); }
  bool start_array(std::size_t /*size*/) override { return Open(json::array()); }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }

  // Runs before the key's value arrives. Cutting the path back to the object's own length removes
  // the previous key and anything deeper: with the object at "courts[0]" (length 9), a path of
  // "courts[0].name" becomes "courts[0]" and then "courts[0].ball".
  bool key(string_t& key) override {
    Frame& frame = _frames.back();
    _path.resize(frame.pathLength);
    if (!_path.empty()) _path += '.';
    _path += UntrustedText::Printable(key);
    // The set takes a copy, so this must come before the key is moved into the frame below. A
    // repeated key is reported but doesn't stop the parse, so later faults are still found.
    if (!frame.keys.insert(key).second) {
      _faults.push_back(_path + ": is given twice in the same object");
    }
    frame.key = std::move(key);
    return true;
  }

  // Called by the parser when it can't go on. It turns the error into a fault and returns false,
  // which makes sax_parse fail.
  bool parse_error(std::size_t /*position*/, const std::string& lastToken,
                   const json::exception& error) override {
    // A number out of a double's range is well-formed text; say where it stands.
    constexpr int kNumberOverflow = 406;
    // A number such as 1e999 fits the grammar but no double. It's the one parser error that is
    // reported with the path of the value; the others use the parser's own message under
    // "content".
    if (error.id == kNumberOverflow) {
      const std::string path = PathOfNext();
      _faults.push_back((path.empty() ? "content" : path) + ": " +
                        UntrustedText::Printable(lastToken) + " is out of range");
    } else {
      _faults.push_back("content: " + UntrustedText::JsonParserMessage(error.what()));
    }
    return false;
  }

 private:
  // One open object or array. The frames form a stack whose last entry is the innermost container,
  // the one that receives the next value.
  struct Frame {
    // Points into `_root`. It stays valid because a container gains elements only while it's the
    // innermost one: an outer array can't grow, and so can't move its elements, until the frames
    // above it are gone.
    json* container = nullptr;
    // Length of `_path` up to and including this container's own segment; each new key or element
    // cuts the path back to it.
    size_t pathLength = 0;
    size_t index = 0;  // elements seen so far, in an array
    std::string key;   // the key being read, in an object
    // Keys as the document spells them. Each object has its own set, so the same key in two
    // different objects isn't a repeat.
    std::set<std::string, std::less<>> keys;
  };

  // The path of the value the parser reads next.
  std::string PathOfNext() const {
    // No frame is open before the root value, so there is no path yet; the caller writes "content"
    // instead.
    if (_frames.empty()) return "";
    const Frame& frame = _frames.back();
    // Inside an object, key() has already added the name of the value to the path.
    if (!frame.container->is_array()) return _path;
    // Place hasn't run for this element, so `index` still counts the ones before it. In [0, 1e999,
    // 0] it's 1 when the error comes, and the path ends in "[1]".
    return Index(_path.substr(0, frame.pathLength), frame.index);
  }

  // Names the element about to be read and places it in its container.
  json& Place(json value) {
    // The first value of the document becomes the root and adds no segment, so the paths of its
    // members start with their own names.
    if (_frames.empty()) {
      _root = std::move(value);
      return _root;
    }
    Frame& frame = _frames.back();
    json& container = *frame.container;
    if (container.is_array()) {
      _path.resize(frame.pathLength);
      _path += '[';
      // The index is written first and then counted up, so that PathOfNext finds the next
      // element's number.
      _path += std::to_string(frame.index++);
      _path += ']';
      container.push_back(std::move(value));
      return container.back();
    }
    // Creates the member, or finds it when the key is repeated; in that case the later value
    // replaces the earlier one.
    json& slot = container[frame.key];
    slot = std::move(value);
    return slot;
  }

  bool Add(json value) {
    Place(std::move(value));
    return true;
  }

  // The container is placed before its frame is made. Place needs the parent as the last frame,
  // and it also writes this container's segment into the path, whose length is then recorded for
  // the children.
  bool Open(json container) {
    json& placed = Place(std::move(container));
    Frame& frame = _frames.emplace_back();
    frame.container = &placed;
    frame.pathLength = _path.size();
    return true;
  }

  // The path isn't shortened here. It may still name something inside the closed container, but
  // the next key or element cuts it back before adding its own segment.
  bool Close() {
    _frames.pop_back();
    return true;
  }

  std::vector<std::string>& _faults;
  json _root;
  // Innermost container last; empty before the root opens and again once it has closed.
  std::vector<Frame> _frames;
  std::string _path;
};

// A defender's feet stand at most this high (on a court's raised ground, say).
constexpr float kHighestDefenderFeet = 3.0f;
// Shooting places nearer the ring than this have no sensible line of throw.
constexpr float kLeastShootingDistance = 1.0f;
// The power bar's largest strength, in percent.
constexpr float kStrongestSwipe = 100.0f;
// The court's playing space reaches this far beyond its shooting areas and board, and this high
// over the ring: the coin and the bombs must lie within it.
constexpr float kCourtMargin = 2.0f;
// With the standard ring at 3.05 m, the playing space ends at 3.05 + 2.5 = 5.55 m.
constexpr float kHeadroom = 2.5f;
// The gravity every court plays under.
constexpr float kGravity = -9.81f;
// From a throw's arrival at the hoop to its basket being judged in the net, at the most.
constexpr float kJudgingSeconds = 0.25f;
// The tap mode's camera stands at least this high.
constexpr float kLeastCameraHeight = 0.5f;

// Reads one document into a Content, adding faults to the shared list. Methods report a problem
// and leave the default in place, so later steps still meet usable numbers. `_soundCourts` gathers
// over a run, so an instance serves one document.
class Checker {
 public:
  explicit Checker(std::vector<std::string>& faults) : _faults(faults) {}

  // The order matters. The shooter and the throwables come before the courts, which are checked
  // against both; the use of rule sets needs the courts and the sets; the tap mode needs the
  // courts and the assets. An absent section keeps its defaults, except `courts`, which is
  // required.
  void Document(const json& root, Content& content) {
    if (!root.is_object()) {
      Fault("content", "must be an object with \"courts\", not " + Describe(root));
      return;
    }
    // The path is empty at the root, so an unknown key is reported by its bare name. A new section
    // needs an entry in this list as well as code that reads it.
    OnlyKeys(root, "",
             {"courts", "shooter", "tapShooter", "effects", "services", "assets", "blockRuleSets",
              "throwables", "coins", "dailyGift"});
    if (const auto shooter = root.find("shooter"); shooter != root.end()) {
      if (IsObject(*shooter, "shooter", "the shooter's tuning")) {
        ReadKeys(*shooter, "shooter", ContentKeys::Shooter(), content.shooter);
      }
    }
    if (const auto throwables = root.find("throwables"); throwables != root.end()) {
      Throwables(*throwables, content.throwables);
    }
    if (const auto coins = root.find("coins"); coins != root.end()) {
      if (IsObject(*coins, "coins", "coin tuning")) {
        ReadKeys(*coins, "coins", ContentKeys::Coins(), content.coins);
      }
    }
    if (const auto tap = root.find("tapShooter"); tap != root.end()) {
      if (IsObject(*tap, "tapShooter", "the tap shooter's settings")) {
        ReadKeys(*tap, "tapShooter", ContentKeys::TapShooter(), content.tapShooter);
      }
    }
    if (const auto effects = root.find("effects"); effects != root.end()) {
      if (IsObject(*effects, "effects", "the effects' tuning")) {
        ReadKeys(*effects, "effects", ContentKeys::Effects(), content.effects);
      }
    }
    if (const auto gift = root.find("dailyGift"); gift != root.end()) {
      DailyGift(*gift, content.dailyGift);
    }
    // Called even when the key is absent, since a document without courts is itself a fault.
    Courts(root, content);
    if (const auto services = root.find("services"); services != root.end()) {
      Services(*services, content.services);
    }
    if (const auto rules = root.find("blockRuleSets"); rules != root.end()) {
      BlockRuleSets(*rules, content);
    }
    // A level may name a set that stands later in the file, so names are resolved only after both
    // sections are read.
    RuleSetUse(content);
    // Only faults from the assets are counted from here; earlier ones don't prevent the tap check,
    // because it skips courts that aren't sound. Without an `assets` section the check still runs,
    // on the catalogue's starting values.
    const size_t faultsBeforeAssets = _faults.size();
    if (const auto assets = root.find("assets"); assets != root.end()) Assets(*assets, content);
    // The tap mode's timing and camera rest on the assets: only once they are sound.
    if (_faults.size() == faultsBeforeAssets) TapModeReach(content);
  }

 private:
  void Fault(const std::string& path, const std::string& problem) {
    _faults.push_back(path + ": " + problem);
  }

  // Reports each member of `object` that isn't in `known`, with the list of accepted names. This
  // is what turns a misspelt key into a fault instead of a silently kept default.
  void OnlyKeys(const json& object, const std::string& path,
                const std::vector<std::string_view>& known) {
    for (const auto& [key, value] : object.items()) {
      if (std::find(known.begin(), known.end(), key) != known.end()) continue;
      Fault(Join(path, key), fmt::format("unknown key (known here: {})", fmt::join(known, ", ")));
    }
  }

  // Reports the fault itself, so callers just skip the section when it returns false. `what`
  // completes the sentence "must be an object of …".
  bool IsObject(const json& value, const std::string& path, const char* what) {
    if (value.is_object()) return true;
    Fault(path, std::string("must be an object of ") + what + ", not " + Describe(value));
    return false;
  }

  // ---- Keys of a table: numbers within their range, true or false, colours ---------------

  static std::string Bound(double value) { return fmt::format("{}", value); }

  // The unit and the space before it appear only when there is a unit: a ring radius of 0.7 gives
  // "0.7 must be from 0.1 to 0.5 m".
  void OutOfRange(const json& value, const std::string& path, const NumberRange& range) {
    Fault(path, fmt::format("{} must be from {} to {}{}{}", Describe(value), Bound(range.low),
                            Bound(range.high), range.unit.empty() ? "" : " ", range.unit));
  }

  // Reads a number written with or without a decimal point. An empty result means the fault is
  // already reported.
  std::optional<float> Number(const json& value, const std::string& path,
                              const NumberRange& range) {
    if (!value.is_number()) {
      Fault(path, "must be a number, not " + Describe(value));
      return std::nullopt;
    }
    const auto number = value.get<double>();
    // Compared as a double, before narrowing. The float nearest to 0.1 is slightly above 0.1, so
    // an aimPastCentre of exactly 0.1, its upper limit, would fail if the float were compared.
    if (!range.Contains(number)) {
      OutOfRange(value, path, range);
      return std::nullopt;
    }
    return static_cast<float>(number);
  }

  // Accepts JSON integers only: 3 passes, while 3.0 and "3" are refused. The range must lie within
  // int32_t, as the cast at the end relies on it.
  std::optional<int32_t> WholeNumber(const json& value, const std::string& path,
                                     const NumberRange& range) {
    if (!value.is_number_integer()) {
      Fault(path, "must be a whole number, not " + Describe(value));
      return std::nullopt;
    }
    // Unsigned first: a number beyond int64 must not wrap into the range.
    const bool within = value.is_number_unsigned()
                            ? range.Contains(static_cast<double>(value.get<uint64_t>()))
                            : range.Contains(static_cast<double>(value.get<int64_t>()));
    if (!within) {
      OutOfRange(value, path, range);
      return std::nullopt;
    }
    // The range check has passed, so the value fits both types and neither conversion changes it.
    return static_cast<int32_t>(value.get<int64_t>());
  }

  // Reads exactly N numbers, each held to the same range. It's all or nothing: one bad component
  // leaves the whole vector unset, so a default is never mixed with given numbers.
  template <int N>
  std::optional<glm::vec<N, float>> Vector(const json& value, const std::string& path,
                                           const NumberRange& range) {
    if (!value.is_array() || value.size() != N) {
      Fault(path, std::string("must be a list of ") + std::to_string(N) + " numbers " +
                      (N == 2 ? "[x, y]" : "[x, y, z]") + ", not " + Describe(value));
      return std::nullopt;
    }
    glm::vec<N, float> vector(0.0f);
    bool valid = true;
    for (int i = 0; i < N; ++i) {
      // Each component is read even after an earlier one failed, so [99, "a", 0] as a court place
      // reports both index 0 and index 1 in one run.
      const auto component =
          Number(value[static_cast<size_t>(i)], Index(path, static_cast<size_t>(i)), range);
      valid = valid && component.has_value();
      if (component) vector[i] = *component;
    }
    if (!valid) return std::nullopt;
    return vector;
  }

  // Takes only the JSON values true and false; 0, 1 and "true" are faults.
  std::optional<bool> Bool(const json& value, const std::string& path) {
    if (value.is_boolean()) return value.get<bool>();
    Fault(path, "must be true or false, not " + Describe(value));
    return std::nullopt;
  }

  // "#rrggbb", as linear 0…1 channels.
  std::optional<glm::vec3> Colour(const json& value, const std::string& path) {
    // A value that isn't a string becomes an empty text, which fails the length test and gets the
    // same message as a malformed colour.
    const std::string text = value.is_string() ? value.get<std::string>() : "";
    // Exactly seven characters, so the short form "#fa0" is refused. The digits are checked here
    // because std::stoi below would otherwise accept a sign or a space, or throw on text that
    // isn't hexadecimal.
    const bool wellFormed =
        text.size() == 7 && text[0] == '#' &&
        text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!wellFormed) {
      Fault(path, "must be a colour \"#rrggbb\", not " + Describe(value));
      return std::nullopt;
    }
    glm::vec3 colour(0.0f);
    for (int i = 0; i < 3; ++i) {
      // Each channel takes two digits, starting at offsets 1, 3 and 5. In "#ff8000" the second is
      // "80", which is 128.
      const int channel = std::stoi(text.substr(1 + 2 * static_cast<size_t>(i), 2), nullptr, 16);
      colour[i] = static_cast<float>(channel) / 255.0f;
    }
    return colour;
  }

  // Copies a value that was read successfully and otherwise leaves `out` alone. This is how a key
  // at fault keeps its default.
  template <class T>
  static void Keep(const std::optional<T>& value, T& out) {
    if (value) out = *value;
  }

  // Reads every key of `table` that `object` gives into `out` (a key not given keeps its
  // default) and reports the keys that neither the table nor `readElsewhere` knows.
  template <class Section>
  void ReadKeys(const json& object, const std::string& path,
                const std::vector<ContentKey<Section>>& table, Section& out,
                const std::vector<std::string_view>& readElsewhere = {}) {
    std::vector<std::string_view> names;
    for (const ContentKey<Section>& key : table) names.push_back(key.name);
    // Keys the caller reads by itself must be known here, or OnlyKeys would report them as
    // unknown.
    names.insert(names.end(), readElsewhere.begin(), readElsewhere.end());
    OnlyKeys(object, path, names);
    for (const ContentKey<Section>& key : table) {
      const auto found = object.find(key.name);
      // An absent key isn't a fault here; sections that require a key test for it separately.
      if (found == object.end()) continue;
      const std::string at = Join(path, key.name);
      const json& value = *found;
      // The type of the member pointer in the table selects the reader, so no key names appear in
      // this function. The branches are `if constexpr` because each compiles only for its own
      // field type. A new alternative in ContentKey::Field needs a branch here, since the final
      // `else` assumes a colour.
      std::visit(
          [&](const auto& field) {
            using Field = std::decay_t<decltype(field)>;
            if constexpr (std::is_same_v<Field, bool Section::*>) {
              Keep(Bool(value, at), out.*field);
            } else if constexpr (std::is_same_v<Field, int32_t Section::*>) {
              Keep(WholeNumber(value, at, key.range), out.*field);
            } else if constexpr (std::is_same_v<Field, float Section::*>) {
              Keep(Number(value, at, key.range), out.*field);
            } else if constexpr (std::is_same_v<Field, glm::vec2 Section::*>) {
              Keep(Vector<2>(value, at, key.range), out.*field);
            } else if constexpr (std::is_same_v<Field, glm::vec3 Section::*>) {
              Keep(Vector<3>(value, at, key.range), out.*field);
            } else {
              // A colour is also stored as a glm::vec3. Its wrapper type is what tells it from a
              // vector of three numbers, and the extra `.field` unwraps it.
              Keep(Colour(value, at), out.*(field.field));
            }
          },
          key.field);
    }
  }

  // ---- Courts and levels ---------------------------------------------------------------

  void Courts(const json& root, Content& content) {
    // Each entry is read first by itself, then checked as a whole, and only courts that pass both
    // are noted as sound.
    const auto courts = root.find("courts");
    if (courts == root.end()) {
      Fault("courts", "missing; the game needs at least one court");
    } else if (!courts->is_array()) {
      Fault("courts", "must be a list of courts, not " + Describe(*courts));
    } else if (courts->empty()) {
      Fault("courts", "holds no court; the game needs at least one");
    } else {
      // Shared by the courts of the list, so that a repeated name is noticed across them.
      std::map<std::string, size_t> names;
      for (size_t i = 0; i < courts->size(); ++i) {
        // Faults are only ever added, so an unchanged count later means that this court caused
        // none.
        const size_t faultsBefore = _faults.size();
        // The entry is appended before it's read and stays even if it's faulty, so positions in
        // content.courts match those in the document, and so do the paths in later messages.
        Court((*courts)[i], Index("courts", i), names, content.courts.emplace_back());
        // A court already at fault would only repeat its faults here.
        if (_faults.size() == faultsBefore) {
          CourtReach(content.courts.back(), Index("courts", i), content.shooter);
          CourtPlaces(content.courts.back(), Index("courts", i), content.throwables);
        }
        // Counted again because the two checks above may have added faults. A court they reject is
        // left out of the tap mode's checks as well.
        if (_faults.size() == faultsBefore) _soundCourts.push_back(i);
      }
    }
  }

  // Reads one court. Its levels must be read before its bombs; each part reports its own faults,
  // so one bad part doesn't hide the others.
  void Court(const json& court, const std::string& path, std::map<std::string, size_t>& names,
             Content::Court& out) {
    if (!court.is_object()) {
      Fault(path, "must be an object with a name and levels, not " + Describe(court));
      return;
    }
    // The names listed here are read by the calls below. A new part of a court must be added to
    // this list and be read below.
    ReadKeys(court, path, ContentKeys::Court(), out,
             {"name", "ambience", "look", "hoop", "shootingAreas", "ball", "levels", "defender",
              "turningHoop", "bombs", "shootFromPositions"});
    CourtName(court, path, names, out);
    CourtAmbience(court, path, out);
    CourtShape(court, path, out);
    CourtObstacles(court, path, out);
    const auto levels = court.find("levels");
    if (levels == court.end()) {
      Fault(Join(path, "levels"), "missing; a court needs at least one level");
    } else if (!levels->is_array()) {
      Fault(Join(path, "levels"), "must be a list of levels, not " + Describe(*levels));
    } else if (levels->empty()) {
      Fault(Join(path, "levels"), "holds no level; a court needs at least one");
    } else {
      for (size_t j = 0; j < levels->size(); ++j) {
        const std::string at = Index(Join(path, "levels"), j);
        // Appended even when the entry turns out not to be an object, so the level count that
        // bombs are checked against matches the document.
        Content::Level& level = out.levels.emplace_back();
        if (IsObject((*levels)[j], at, "level rules")) {
          ReadKeys((*levels)[j], at, ContentKeys::Level(), level, {"blockRuleSets"});
          LevelRuleSets((*levels)[j], at, level);
        }
      }
    }
    // After the levels, because a bomb's level numbers are checked against how many the court has.
    if (const auto bombs = court.find("bombs"); bombs != court.end()) {
      Bombs(*bombs, Join(path, "bombs"), out);
    }
  }

  // ---- A court's look, hoop, shooting areas and ball ------------------------------------

  void CourtShape(const json& court, const std::string& path, Content::Court& out) {
    if (const auto look = court.find("look"); look != court.end()) {
      const std::string at = Join(path, "look");
      if (IsObject(*look, at, "colours")) ReadKeys(*look, at, ContentKeys::Look(), out.look);
    }
    // The ball before the hoop: the ring must let it through.
    if (const auto ball = court.find("ball"); ball != court.end()) {
      const std::string at = Join(path, "ball");
      if (IsObject(*ball, at, "ball settings")) ReadKeys(*ball, at, ContentKeys::Ball(), out.ball);
    }
    if (const auto hoop = court.find("hoop"); hoop != court.end()) {
      HoopSettings(*hoop, Join(path, "hoop"), out);
    }
    if (const auto areas = court.find("shootingAreas"); areas != court.end()) {
      ShootingAreas(*areas, Join(path, "shootingAreas"), out);
    }
    if (const auto positions = court.find("shootFromPositions"); positions != court.end()) {
      TapPositions(*positions, Join(path, "shootFromPositions"), out);
    }
  }

  static std::string Decimal(float value) { return fmt::format("{}", value); }

  static std::string Metres(float value) { return fmt::format("{:.2f} m", value); }

  // Reads the hoop and then tests it against the ground and the court's ball, whose radius must
  // already be in place.
  void HoopSettings(const json& hoop, const std::string& path, Content::Court& court) {
    if (!IsObject(hoop, path, "hoop settings")) return;
    Content::Hoop& out = court.hoop;
    ReadKeys(hoop, path, ContentKeys::Hoop(), out);
    // Tighter than the table's range, which is shared by the three axes of a position and so has
    // to allow low and negative values.
    if (out.position.y < 1) {
      Fault(Join(path, "position"), "the ring is " + Decimal(out.position.y) +
                                        " m high; it must hang at least 1 m above the ground");
    }
    // `rimRadius` runs to the middle of the tube, so the tube's own thickness takes part of the
    // opening. The standard court needs more than 0.12 + 0.016 = 0.136 m and has 0.2 m.
    const float passage = court.ball.radius + out.rimThickness;
    if (out.rimRadius <= passage) {
      Fault(Join(path, "rimRadius"), Decimal(out.rimRadius) + " leaves no room for the ball (" +
                                         Decimal(court.ball.radius) + " m) inside the ring");
    }
  }

  // Replaces the four standard areas by those of the document. A court that doesn't give the key
  // never gets here and keeps the standard ones.
  void ShootingAreas(const json& areas, const std::string& path, Content::Court& court) {
    if (!areas.is_array()) {
      Fault(path, "must be a list of box volumes, not " + Describe(areas));
      return;
    }
    if (areas.empty()) {
      Fault(path, "holds no area; a court needs at least one place to shoot from");
      return;
    }
    // Cleared only after the list has proved usable, so that given areas aren't added to the
    // standard ones and a bad list leaves the standard ones in place.
    court.shootingAreas.clear();
    for (size_t i = 0; i < areas.size(); ++i) {
      const std::string at = Index(path, i);
      Content::ShootingArea& area = court.shootingAreas.emplace_back();
      if (!IsObject(areas[i], at, "\"center\" and \"size\"")) continue;
      // Both keys are required: ReadKeys would quietly keep a box of side 1 at the origin in their
      // place.
      if (!areas[i].contains("center")) Fault(Join(at, "center"), "missing");
      if (!areas[i].contains("size")) Fault(Join(at, "size"), "missing");
      ReadKeys(areas[i], at, ContentKeys::ShootingArea(), area);
    }
  }

  // Checks that need the court's whole shape and the shooter's tuning.
  void CourtReach(const Content::Court& court, const std::string& path,
                  const Content::Shooter& shooter) {
    // The point that throws are measured to, which isn't the same as the ring's centre used for
    // the horizontal distance below.
    const glm::vec3 target = CourtLayout::TargetPoint(court);
    for (size_t i = 0; i < court.shootingAreas.size(); ++i) {
      const std::string at = Index(Join(path, "shootingAreas"), i);
      const Content::ShootingArea& area = court.shootingAreas[i];
      const glm::vec3 low = area.center - area.size / 2.0f;
      const glm::vec3 high = area.center + area.size / 2.0f;
      // The player shoots from the top face, so that face decides; the box itself may reach below
      // the ground.
      if (high.y <= 0) {
        Fault(at, "its top face lies at " + Metres(high.y) + ", not above the ground");
      }
      // Height is dropped, and the second component of these vectors holds z.
      const glm::vec2 ring(court.hoop.position.x, court.hoop.position.z);
      // Clamping the ring into the area's rectangle gives the nearest point of it. For the first
      // standard area, z runs from 1.8 to 2.8 and the ring is at 6.5, so the distance is 3.7 m.
      // With the ring over the area the nearest point is the ring itself, and the distance is 0.
      const glm::vec2 nearest =
          glm::clamp(ring, glm::vec2(low.x, low.z), glm::vec2(high.x, high.z));
      if (glm::length(ring - nearest) < kLeastShootingDistance) {
        Fault(at, "reaches within " + Metres(glm::length(ring - nearest)) +
                      " of the ring, horizontally; shooting places must keep " +
                      Metres(kLeastShootingDistance) + " away");
      }
      // The farthest point of a rectangle from a given point is one of its corners, so the four
      // corners of the top face are enough.
      float farthest = 0;
      for (const float x : {low.x, high.x}) {
        for (const float z : {low.z, high.z}) {
          farthest = std::max(farthest, glm::length(glm::vec3(x, high.y, z) - target));
        }
      }
      // The distance as a share of the shooter's reach. With a reach of 7.5 m, a corner 6 m away
      // needs 80 percent, and one 9 m away needs 120 and is refused. The table keeps the divisor
      // at 1 or more.
      const float strength = farthest / shooter.shootersMaxDistanceFromTargetPosition * 100;
      if (strength > kStrongestSwipe) {
        Fault(at, "its far corner is " + Metres(farthest) +
                      " from the hoop's target point and would need a swipe of " +
                      Decimal(std::round(strength)) + " percent; the power bar gives at most " +
                      Decimal(kStrongestSwipe));
      }
    }
  }

  // ---- The tap mode: positions, waits and camera ------------------------------------------

  void TapPositions(const json& positions, const std::string& path, Content::Court& court) {
    if (!positions.is_array()) {
      Fault(path, "must be a list of positions [x, y, z], not " + Describe(positions));
      return;
    }
    if (positions.empty()) {
      Fault(path, "holds no position; the tap mode needs at least one place to shoot from");
      return;
    }
    // A position at fault is left out of the list. The tap checks don't meet the shortened list,
    // because the fault also keeps this court from counting as sound.
    for (size_t i = 0; i < positions.size(); ++i) {
      if (const auto position =
              Vector<3>(positions[i], Index(path, i), ContentKeys::TapPosition())) {
        court.shootFromPositions.push_back(*position);
      }
    }
  }

  // The value a shared asset will start with: the content's if given, otherwise the catalogue's.
  // `name` must be in the catalogue, as the result of Find is used without a test, and T must be
  // the type stored there, or std::get throws.
  template <class T>
  static T StartOf(const Content& content, std::string_view name) {
    const auto given = content.startingValues.find(name);
    if (given != content.startingValues.end()) return std::get<T>(given->second);
    return std::get<T>(Catalogue::Find(name)->start);
  }

  // The tap shooter's waits, camera and throws against every sound court's positions: the next
  // ball is placed only once the position has changed (so that no ball waits where the player
  // no longer stands), a basket is judged before that change (so that it counts for it), and
  // every position lies in front of its hoop, with a throw and a camera that make sense.
  void TapModeReach(const Content& content) {
    // Taken through StartOf, so values the document leaves out are checked too: changing just one
    // of the two waits can break the rule between them.
    const auto spawn = StartOf<float>(content, "waitBeforeSpawningNextObject");
    const auto move = StartOf<float>(content, "waitBeforeMovingToTheNextPosition");
    const auto camera = StartOf<glm::vec3>(content, "cameraOffsetPosition");
    // Equal waits are allowed. A spawn wait of 1 s with a move wait of 1.5 s is refused, since the
    // next ball would be placed half a second before the move.
    if (spawn < move) {
      Fault("assets.waitBeforeSpawningNextObject",
            fmt::format("{} s places the next ball before the shooter moves on at {} s "
                        "(waitBeforeMovingToTheNextPosition); it must be at least as long",
                        spawn, move));
    }
    if (camera.z < 0) {
      Fault("assets.cameraOffsetPosition",
            fmt::format("z = {} puts the camera in front of the ball; it stands behind the "
                        "shooter (0 or more)",
                        camera.z));
    }
    // Courts with faults are skipped; their positions may be incomplete or stand at defaults the
    // document didn't ask for.
    for (const size_t i : _soundCourts) {
      const Content::Court& court = content.courts[i];
      // A court without positions of its own shoots from its shooting areas' top centres.
      const std::string list =
          court.shootFromPositions.empty() ? "shootingAreas" : "shootFromPositions";
      // The list that the path above refers to, so index j in a message is the entry the author
      // has to change.
      const std::vector<glm::vec3> positions = CourtLayout::TapPositions(court);
      for (size_t j = 0; j < positions.size(); ++j) {
        TapPositionReach(content, court, positions[j], Index(Join(Index("courts", i), list), j),
                         move, camera);
      }
    }
  }

  // Tests one position. The checks build on each other: a position too near the ring, behind it or
  // in the ground returns at once, since a throw computed from it would only add misleading
  // faults.
  void TapPositionReach(const Content& content, const Content::Court& court,
                        const glm::vec3& position, const std::string& at, float move,
                        const glm::vec3& camera) {
    const glm::vec3 ring = court.hoop.position;
    const glm::vec2 fromRing(position.x - ring.x, position.z - ring.z);
    const glm::vec3 away = CourtLayout::AwayFromShooters(court);
    if (glm::length(fromRing) < kLeastShootingDistance) {
      Fault(at, "lies inside the hoop's volume, " + Metres(glm::length(fromRing)) +
                    " from the ring horizontally; shooting places keep " +
                    Metres(kLeastShootingDistance) + " away");
      return;
    }
    // `away` points away from the shooters, so a position on their side gives a negative product.
    // With the ring at z = 6.5, a position at z = 2.3 and `away` along +z, it's -4.2. A product of
    // 0 means level with the ring, which is refused too.
    if (glm::dot(fromRing, glm::vec2(away.x, away.z)) >= 0) {
      Fault(at, "lies behind the hoop; throws come from in front of its backboard");
      return;
    }
    // The position is the ball's centre; below one radius the ball would sink into the ground at
    // height 0.
    if (position.y < court.ball.radius) {
      Fault(at, "holds the ball " + Metres(position.y) +
                    " high, in the ground; it must be at "
                    "least its radius (" +
                    Metres(court.ball.radius) + ") high");
      return;
    }
    const glm::vec3 target = CourtLayout::TargetPoint(court);
    const auto range = StartOf<float>(content, "shootingRange");
    const auto height = StartOf<float>(content, "heightOffset");
    const auto distance = StartOf<float>(content, "heightOffsetDistance");
    float longest = 0;
    // The aim depends on the power, so the throw is tried at the lowest, middle and highest
    // strength. The longest flight of the three decides the timing below.
    for (const float power : {0.0f, 50.0f, 100.0f}) {
      const glm::vec3 aim = Helpers::TapAim::AimPoint(position, target, power, range);
      const float arc = Helpers::TapAim::ArcHeight(position, aim, height, distance);
      const glm::vec3 reclaimed = Helpers::MovementHelpers::ReclaimedTarget(position, aim);
      // The arc's top is the reclaimed point's height plus the arc height. A ball held above it
      // can't rise to it, and the launch calculation below is reached only when this holds.
      if (reclaimed.y + arc < position.y) {
        Fault(at, "holds the ball " + Metres(position.y - reclaimed.y - arc) +
                      " above the top of its arc; the ball would not rise to the hoop");
        return;
      }
      longest = std::max(
          longest, Helpers::MovementHelpers::CalculateLaunchData(position, aim, arc, true, kGravity)
                       .timeToTarget);
    }
    // The basket must be judged before the shooter moves on. A flight of 1.5 s needs a wait of at
    // least 1.5 + 0.25 = 1.75 s.
    if (longest + kJudgingSeconds > move) {
      Fault(at, fmt::format("its throw reaches the hoop {:.2f} s after the tap; the shooter "
                            "moves on at {} s (assets.waitBeforeMovingToTheNextPosition), before "
                            "a basket is judged ({:.2f} s at the least)",
                            longest, move, longest + kJudgingSeconds));
    }
    // The camera's offset is added to the ball's height. A ball at 1.9 m with an offset of -1.5 m
    // puts the camera at 0.4 m, which is below the limit.
    if (position.y + camera.y < kLeastCameraHeight) {
      Fault(at, "puts the camera " + Metres(position.y + camera.y) +
                    " above the ground (assets.cameraOffsetPosition); it must stand " +
                    Metres(kLeastCameraHeight) + " high at the least");
    }
  }

  // The name is required and must be unique among the courts. The comparison is exact, so names
  // that differ only in case count as different.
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

  // ---- Coins, bombs and the throwables -------------------------------------------------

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
    // The standard objects go only once the list is known to hold something; from then on the
    // document's list replaces them entirely, in its own order.
    out.clear();
    std::map<std::string, size_t> names;
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string at = Index(path, i);
      // Added before the entry is checked, so positions in `out` match those in the document when
      // CourtPlaces names an object.
      Content::Throwable& item = out.emplace_back();
      if (!IsObject(list[i], at, "\"name\", \"model\" and its physics")) continue;
      ThrowableName(list[i], at, names, item);
      ThrowableModel(list[i], Join(at, "model"), item);
      ReadKeys(list[i], at, ContentKeys::Throwable(), item, {"name", "model"});
    }
  }

  // Requires a name that is unique in the list. A name that fails the text test isn't stored or
  // remembered, so it can't cause a repeat fault later.
  void ThrowableName(const json& item, const std::string& path,
                     std::map<std::string, size_t>& names, Content::Throwable& out) {
    const std::string at = Join(path, "name");
    const auto name = item.find("name");
    if (name == item.end()) {
      Fault(at, "missing; every throwable has a name");
      return;
    }
    // Anything other than a string becomes an empty text and is refused by the same test as an
    // empty name.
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

  // The model is required, although the field has a default, and its spelling must match exactly:
  // "beachBall" is accepted, "BeachBall" isn't. A new model needs a row in this list as well as an
  // enum value.
  void ThrowableModel(const json& item, const std::string& path, Content::Throwable& out) {
    using Model = Content::ThrowableModel;
    static const std::vector<std::pair<std::string_view, Model>> models = {
        {"basketball", Model::Basketball}, {"volleyball", Model::Volleyball},
        {"beachBall", Model::BeachBall},   {"tennisBall", Model::TennisBall},
        {"watermelon", Model::Watermelon}, {"goldenBall", Model::GoldenBall},
    };
    std::vector<std::string_view> known;
    for (const auto& [name, model] : models) known.push_back(name);
    const auto model = item.find("model");
    if (model == item.end()) {
      Fault(path, fmt::format("missing; one of {}", fmt::join(known, ", ")));
      return;
    }
    for (const auto& [name, each] : models) {
      if (model->is_string() && model->get<std::string>() == name) {
        out.model = each;
        return;
      }
    }
    Fault(path,
          fmt::format("{} is not a model (known: {})", Describe(*model), fmt::join(known, ", ")));
  }

  // A bomb needs both a position and levels. Whether the position lies on the court is left to
  // CourtPlaces, which runs once the whole court is read.
  void Bombs(const json& bombs, const std::string& path, Content::Court& court) {
    if (!bombs.is_array()) {
      Fault(path, "must be a list of bombs, not " + Describe(bombs));
      return;
    }
    for (size_t i = 0; i < bombs.size(); ++i) {
      const std::string at = Index(path, i);
      Content::Bomb& bomb = court.bombs.emplace_back();
      if (!IsObject(bombs[i], at, "\"position\" and \"levels\"")) continue;
      ReadKeys(bombs[i], at, ContentKeys::Bomb(), bomb, {"levels"});
      if (!bombs[i].contains("position")) Fault(Join(at, "position"), "missing");
      BombLevels(bombs[i], Join(at, "levels"), court, bomb);
    }
  }

  // Collects the bomb's level numbers, in the order given. The court's levels must already be
  // read, since their count is the upper limit.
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
    const auto count = static_cast<int32_t>(court.levels.size());
    // The widest range an int32_t allows, so that a number such as 7 on a court of three levels
    // gets the message about this court's levels below. WholeNumber still refuses what wouldn't
    // fit the type.
    constexpr NumberRange kAnyWholeNumber{INT32_MIN, INT32_MAX, ""};
    for (size_t i = 0; i < levels->size(); ++i) {
      const std::string at = Index(path, i);
      const auto level = WholeNumber((*levels)[i], at, kAnyWholeNumber);
      if (!level) continue;
      // Levels count from 1 here, unlike the indices in paths: with three levels, 1 to 3 are
      // accepted and 0 is not.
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
    // Computed once and used for the coin and for each bomb.
    const Box3 space = PlayingSpace(court);
    if (!Inside(space, court.coinPosition, Content::Coins::kTriggerRadius)) {
      Fault(Join(path, "coinPosition"), OutsideTheCourt(court.coinPosition, space));
    }
    for (size_t i = 0; i < court.bombs.size(); ++i) {
      const std::string at = Join(Index(Join(path, "bombs"), i), "position");
      const glm::vec3& centre = court.bombs[i].position;
      if (!Inside(space, centre, Content::Bomb::kRadius)) {
        Fault(at, OutsideTheCourt(centre, space));
        // A bomb outside the court is reported once; testing it against the shooting areas would
        // add nothing.
        continue;
      }
      for (size_t j = 0; j < court.shootingAreas.size(); ++j) {
        if (ReachesShootingArea(centre, court.shootingAreas[j], court.ball.radius)) {
          Fault(at, "the bomb reaches into shootingAreas[" + std::to_string(j) +
                        "], where the ball waits to be thrown");
        }
      }
    }
    // The free radius inside the tube: 0.2 - 0.016 = 0.184 m on the standard court, where the
    // largest standard throwable has 0.125 m. An object that fits exactly is refused as well.
    const float passage = court.hoop.rimRadius - court.hoop.rimThickness;
    for (size_t i = 0; i < throwables.size(); ++i) {
      if (throwables[i].radius >= passage) {
        // The path names the throwable and the text names the court, because this runs once per
        // court: an object too large for two rings is reported for each of them.
        Fault(Join(Index("throwables", i), "radius"),
              Decimal(throwables[i].radius) + " m leaves no room for it inside the ring of " +
                  path + " (" + Decimal(court.hoop.rimRadius) + " m)");
      }
    }
  }

  // A box along the axes, with `low` no greater than `high` on each axis.
  struct Box3 {
    glm::vec3 low{0};
    glm::vec3 high{0};
  };

  // The space a thrown ball plays in: over the floor spanned by the shooting areas and the
  // hoop's board, with room to the sides, from the ground up to well above the highest arc.
  static Box3 PlayingSpace(const Content::Court& court) {
    const Content::Hoop& hoop = court.hoop;
    // The same reach is used along x and z because a court may face any way. On the standard court
    // it's 0.9 + 0.2 + 0.15 = 1.25 m.
    const float board = hoop.backboardSize.x / 2 + hoop.rimRadius + hoop.backboardGap;
    Box3 box{hoop.position - glm::vec3(board, 0, board),
             hoop.position + glm::vec3(board, 0, board)};
    // Widens the box to take in each area. The heights gathered here don't count, as y is set
    // afresh below.
    for (const Content::ShootingArea& area : court.shootingAreas) {
      box.low = glm::min(box.low, area.center - area.size / 2.0f);
      box.high = glm::max(box.high, area.center + area.size / 2.0f);
    }
    // The standard court ends up with x from -4.3 to 4.3, y from 0 to 5.55 and z from -1.5 to
    // 9.75. The floor is 0 and the top follows the ring alone, however low or high the shooting
    // areas reach.
    box.low = glm::vec3(box.low.x - kCourtMargin, 0, box.low.z - kCourtMargin);
    box.high = glm::vec3(box.high.x + kCourtMargin, hoop.position.y + kHeadroom,
                         box.high.z + kCourtMargin);
    return box;
  }

  // The whole sphere lies in the box, resting on the ground at the lowest.
  static bool Inside(const Box3& box, const glm::vec3& centre, float radius) {
    // The radius is taken off on each side, so a coin with a trigger of 0.23 m must have its
    // centre at least 0.23 m above the ground. Touching the boundary is allowed.
    const glm::vec3 margin(radius);
    return glm::all(glm::greaterThanEqual(centre - margin, box.low)) &&
           glm::all(glm::lessThanEqual(centre + margin, box.high));
  }

  // Gives the position and the limits of the whole box. The limits hold for the sphere's surface,
  // so the centre must keep its radius away from them.
  static std::string OutsideTheCourt(const glm::vec3& centre, const Box3& box) {
    auto span = [](float low, float high) { return Metres(low) + " to " + Metres(high); };
    return fmt::format(
        "[{}, {}, {}] lies outside the court (it must lie wholly within x {}, y {}, z {})",
        centre.x, centre.y, centre.z, span(box.low.x, box.high.x), span(box.low.y, box.high.y),
        span(box.low.z, box.high.z));
  }

  // The bomb touches the area's box or the space above its top face where the ball is placed.
  static bool ReachesShootingArea(const glm::vec3& centre, const Content::ShootingArea& area,
                                  float ballRadius) {
    const glm::vec3 low = area.center - area.size / 2.0f;
    // The space for the ball is one diameter high: over the first standard area, whose top is at
    // 1.9 m, it reaches 1.9 + 0.24 = 2.14 m.
    const glm::vec3 high = area.center + area.size / 2.0f + glm::vec3(0, 2 * ballRadius, 0);
    // The point of the box nearest to the bomb; for a centre inside the box it's the centre
    // itself, which makes the distance 0. The trigger's reach is used for the comparison, not the
    // smaller visible ball.
    const glm::vec3 nearest = glm::clamp(centre, low, high);
    return glm::length(centre - nearest) < Content::Bomb::kTriggerRadius;
  }

  // Optional, and limited to the two exact texts. A value of another type compares unequal to both
  // and ends in the same fault.
  void CourtAmbience(const json& court, const std::string& path, Content::Court& out) {
    const auto ambience = court.find("ambience");
    if (ambience == court.end()) return;
    if (ambience->is_string() && (*ambience == "default" || *ambience == "beach")) {
      out.ambience = ambience->get<std::string>();
      return;
    }
    Fault(Join(path, "ambience"), Describe(*ambience) + " must be \"default\" or \"beach\"");
  }

  // ---- The services' settings -----------------------------------------------------------

  void Services(const json& services, Content::Services& out) {
    if (!IsObject(services, "services", "service settings")) return;
    // The address is named as read elsewhere, because the table's field types include no text.
    ReadKeys(services, "services", ContentKeys::Services(), out, {"remoteConfigUrl"});
    const auto url = services.find("remoteConfigUrl");
    if (url == services.end()) return;
    const std::string path = "services.remoteConfigUrl";
    if (!url->is_string()) {
      Fault(path,
            "must be a text (an http:// or https:// address, or empty), not " + Describe(*url));
      return;
    }
    const std::string address = url->get<std::string>();
    // An empty address means that nothing is fetched, so it's accepted whatever the check says of
    // it. For others the check returns an empty text or the problem in words.
    if (const std::string problem = platform::WebAddress::Check(address);
        !address.empty() && !problem.empty()) {
      Fault(path, Describe(*url) + " cannot be fetched: " + problem);
      return;
    }
    // Stored only after the checks, so a refused address leaves the default, which is empty.
    out.remoteConfigUrl = address;
  }

  // ---- The daily gift ---------------------------------------------------------------------

  void DailyGift(const json& gift, Content::DailyGift& out) {
    const std::string path = "dailyGift";
    if (!IsObject(gift, path, "the daily gift's period and amounts")) return;
    ReadKeys(gift, path, ContentKeys::DailyGift(), out, {"giftCoins"});
    const auto coins = gift.find("giftCoins");
    if (coins == gift.end()) return;
    const std::string at = Join(path, "giftCoins");
    if (!coins->is_array()) {
      Fault(at, "must be a list of coin amounts, not " + Describe(*coins));
      return;
    }
    // The gift is drawn from the list: an empty one would have nothing to give.
    if (coins->empty()) {
      Fault(at, "holds no amount; the gift needs at least one to draw from");
      return;
    }
    // Gathered apart from `out`, so the default amounts stay until the whole list has been read.
    std::vector<int32_t> amounts;
    for (size_t i = 0; i < coins->size(); ++i) {
      if (auto amount = WholeNumber((*coins)[i], Index(at, i), ContentKeys::GiftCoins())) {
        amounts.push_back(*amount);
      }
    }
    // Fewer amounts than entries means that at least one was refused. The defaults then stay whole
    // instead of giving way to a shortened list, which would change the odds of the draw.
    if (amounts.size() == coins->size()) out.giftCoins = std::move(amounts);
  }

  // ---- Starting values of shared assets --------------------------------------------------

  void Assets(const json& assets, Content& content) {
    if (!assets.is_object()) {
      Fault("assets", "must be an object of starting values, not " + Describe(assets));
      return;
    }
    // The tests run in order: the entry must exist before its start value is looked at, and an
    // event channel or list must be ruled out before StartingValue, which has no branch for it.
    for (const auto& [name, value] : assets.items()) {
      const std::string path = Join("assets", name);
      const Catalogue::Entry* entry = Catalogue::Find(name);
      if (entry == nullptr) {
        Fault(path, "no shared variable or constant has this name");
      } else if (Constants::Accessibility::IsChoice(name)) {
        Fault(path, "is the player's choice (the options' Accessibility page), not the content's");
      } else if (std::holds_alternative<std::monostate>(entry->start)) {
        Fault(path, "is an event channel, list or object reference and takes no starting value");
      } else if (auto start = StartingValue(*entry, value, path)) {
        // Stored under the asset's own name, where StartOf looks before it turns to the catalogue.
        content.startingValues[name] = std::move(*start);
      }
    }
  }

  // The type of the catalogue's start value decides what the document must give, so the stored
  // value has the type that later readers ask for.
  std::optional<Catalogue::Value> StartingValue(const Catalogue::Entry& entry, const json& value,
                                                const std::string& path) {
    if (std::holds_alternative<bool>(entry.start)) return Bool(value, path);
    if (std::holds_alternative<std::string>(entry.start)) return Text(entry, value, path);
    // Flags and texts have returned above, as they have no range. A number without one is refused
    // here, so a new numeric asset can't be set from content until it gets a line in
    // ContentKeys::Assets().
    const ContentKeys::AssetRange* ranged = ContentKeys::FindAsset(entry.name);
    if (ranged == nullptr) {
      Fault(path, "takes no starting value from content");
      return std::nullopt;
    }
    if (std::holds_alternative<int32_t>(entry.start)) {
      return WholeNumber(value, path, ranged->range);
    }
    if (std::holds_alternative<float>(entry.start)) return Number(value, path, ranged->range);
    // What remains is a vector of three numbers. Another value type in the catalogue would need
    // its own branch before this line.
    return Vector<3>(value, path, ranged->range);
  }

  // Three names have rules of their own; any other text asset accepts whatever text is given,
  // including an empty one.
  std::optional<Catalogue::Value> Text(const Catalogue::Entry& entry, const json& value,
                                       const std::string& path) {
    if (!value.is_string()) {
      Fault(path, "must be a text, not " + Describe(value));
      return std::nullopt;
    }
    std::string text = value.get<std::string>();
    // Refused whatever the value, so the entry in the content file has to be removed, not
    // corrected.
    if (entry.name == "playMode") {
      Fault(path,
            "the play mode is the player's choice (the main menu's switch, or --mode), "
            "not the content's");
      return std::nullopt;
    }
    // Every run starts a level in "Init": a level that began in another state could never be
    // started or ended by the player.
    if (entry.name == "gameState" && text != Constants::GameState::Init) {
      Fault(path, Describe(value) + " must be \"" + Constants::GameState::Init +
                      "\": every run starts a level in \"" + Constants::GameState::Init + "\"");
      return std::nullopt;
    }
    // The court in play sets it at once; a start can only name one of the two ambiences.
    if (entry.name == "selectedCourtName" && text != "default" && text != "beach") {
      Fault(path, Describe(value) + " must be \"default\" or \"beach\"");
      return std::nullopt;
    }
    return text;
  }

  // ---- Obstacles: a court's defender and turning hoop, the rule sets, their use -----------

  void CourtObstacles(const json& court, const std::string& path, Content::Court& out) {
    // The presence of the key is what gives the court a defender: an empty object is enough and
    // means one with default settings.
    if (const auto defender = court.find("defender"); defender != court.end()) {
      const std::string at = Join(path, "defender");
      if (IsObject(*defender, at, "defender settings")) {
        // Assigned rather than emplaced: inside Content, a nested record's defaults are not
        // known to count as a default constructor (clang).
        out.defender = Content::Defender{};
        Content::Defender& settings = *out.defender;
        ReadKeys(*defender, at, ContentKeys::Defender(), settings);
        // A second, narrower limit for the height alone: the table allows -50 to 50 m on each
        // axis.
        if (settings.position.y < 0 || settings.position.y > kHighestDefenderFeet) {
          Fault(Join(at, "position"),
                fmt::format("his feet stand {} m high; they must be from 0 to {} m above the "
                            "ground",
                            settings.position.y, kHighestDefenderFeet));
          // Back to the ground, the default height, so the refused value doesn't stay in the
          // content.
          settings.position.y = 0;
        }
      }
    }
    if (const auto hoop = court.find("turningHoop"); hoop != court.end()) {
      const std::string at = Join(path, "turningHoop");
      if (IsObject(*hoop, at, "turning hoop settings")) {
        // Filled before the keys are read. If one of them is at fault, the hoop still counts as
        // present, and rules that need it don't add a fault saying the court has none.
        out.turningHoop = Content::TurningHoop{};
        ReadKeys(*hoop, at, ContentKeys::TurningHoop(), *out.turningHoop);
      }
    }
  }

  void BlockRuleSets(const json& sets, Content& content) {
    const std::string path = "blockRuleSets";
    if (!IsObject(sets, path, "named rule sets")) return;
    for (const auto& [name, set] : sets.items()) {
      const std::string at = Join(path, name);
      if (name.empty()) Fault(at, "a rule set needs a name");
      if (!IsObject(set, at, "\"settings\" and \"loopAll\"")) continue;
      OnlyKeys(set, at, {"loopAll", "settings"});
      // Creates the entry before the rules are checked, so a set with faulty rules can still be
      // found by the levels that name it. They don't add a second fault that the set is missing.
      Content::BlockRuleSet& out = content.blockRuleSets[name];
      if (const auto loopAll = set.find("loopAll"); loopAll != set.end()) {
        Keep(Bool(*loopAll, Join(at, "loopAll")), out.loopAll);
      }
      const auto rules = set.find("settings");
      const std::string rulesPath = Join(at, "settings");
      if (rules == set.end()) {
        Fault(rulesPath, "missing; a rule set needs at least one rule");
      } else if (!rules->is_array()) {
        Fault(rulesPath, "must be a list of rules, not " + Describe(*rules));
      } else if (rules->empty()) {
        Fault(rulesPath, "holds no rule; a rule set needs at least one");
      } else {
        for (size_t i = 0; i < rules->size(); ++i) {
          // One entry is added per list item, faulty or not, so the settings index given by
          // BlockersPresent matches the document.
          BlockRule((*rules)[i], Index(rulesPath, i), out.settings.emplace_back());
        }
      }
    }
  }

  // Reads one rule; keys left out keep the defaults of BlockSettings. Names of shoot types and
  // blockers are parsed by BlockRules, and an empty result there becomes a fault here.
  void BlockRule(const json& rule, const std::string& path, BlockRules::BlockSettings& out) {
    if (!IsObject(rule, path, "rule settings")) return;
    ReadKeys(rule, path, ContentKeys::BlockRule(), out,
             {"shootType", "requiredShootCount", "blocker", "blockCount"});
    if (const auto type = rule.find("shootType"); type != rule.end()) {
      const auto parsed = type->is_string()
                              ? BlockRules::ShootTypeFromName(type->get<std::string>())
                              : std::nullopt;
      if (parsed) {
        out.shootType = *parsed;
      } else {
        Fault(Join(path, "shootType"),
              Describe(*type) + " is not a shoot type (\"Success\", \"Fail\" or \"Any\")");
      }
    }
    // Must come before the counts: the explanation given for a blockCount that is too low depends
    // on the kind of blocker just read.
    if (const auto kind = rule.find("blocker"); kind != rule.end()) {
      const auto parsed = kind->is_string()
                              ? BlockRules::BlockerTypeFromName(kind->get<std::string>())
                              : std::nullopt;
      if (parsed) {
        out.blocker = *parsed;
      } else {
        Fault(Join(path, "blocker"),
              Describe(*kind) + " is not a kind of blocker (\"Human\" or \"Hoop\")");
      }
    }
    ReadCount(rule, path, "requiredShootCount", out.requiredShootCount,
              ContentKeys::kRequiredShootCount);
    // A blockCount of 0 gets a reason along with the range, chosen by the blocker.
    // requiredShootCount passes no reason and gets the plain range message.
    ReadCount(rule, path, "blockCount", out.blockCount, ContentKeys::kBlockCount,
              out.blocker == BlockRules::BlockerType::Human
                  ? "a defender's action needs at least one jump"
                  : "the hoop would turn without end, and the rule set never go on");
  }

  // A whole number, or a range {"min": a, "max": b} drawn from (both ends included).
  void ReadCount(const json& object, const std::string& path, std::string_view key,
                 BlockRules::Count& out, const NumberRange& range,
                 const char* whyNotBelow = nullptr) {
    const auto found = object.find(key);
    if (found == object.end()) return;
    const std::string at = Join(path, key);
    // Reads one count, whether it stands alone or is an end of a range, so both follow the same
    // limits.
    auto read = [&](const json& value, const std::string& where) -> std::optional<int32_t> {
      // Only whole numbers below the range are handled here. Those above it, fractions and other
      // types fall through to WholeNumber and its messages.
      if (whyNotBelow != nullptr && value.is_number_integer() && value.get<double>() < range.low) {
        Fault(where, fmt::format("{} must be from {} to {} {}: {}", Describe(value), range.low,
                                 range.high, range.unit, whyNotBelow));
        return std::nullopt;
      }
      return WholeNumber(value, where, range);
    };
    // Fractions enter here as well, so 2.5 is reported as not being a whole number instead of as a
    // wrong kind of value.
    if (found->is_number()) {
      if (const auto value = read(*found, at)) {
        out.type = BlockRules::CountType::Fixed;
        out.value = *value;
      }
      return;
    }
    if (!found->is_object()) {
      Fault(at,
            "must be a whole number or a range {\"min\": a, \"max\": b}, not " + Describe(*found));
      return;
    }
    OnlyKeys(*found, at, {"min", "max"});
    // An end stays empty when it's missing or refused. Both are looked at before giving up, so
    // faults in both appear together.
    std::optional<int32_t> ends[2];
    const char* names[2] = {"min", "max"};
    for (int i = 0; i < 2; ++i) {
      const auto end = found->find(names[i]);
      if (end == found->end()) {
        Fault(Join(at, names[i]), "missing; a range needs both ends");
      } else {
        ends[i] = read(*end, Join(at, names[i]));
      }
    }
    if (!ends[0] || !ends[1]) return;
    // Equal ends are allowed: {"min": 2, "max": 2} is a range that holds just 2.
    if (*ends[0] > *ends[1]) {
      Fault(at, fmt::format("min {} is more than max {}", *ends[0], *ends[1]));
      return;
    }
    // Written only after both ends are accepted and in order. {"min": 2, "max": 5} gives the type
    // Random with 2 and 5; a faulty range leaves the count as it was.
    out.type = BlockRules::CountType::Random;
    out.min = *ends[0];
    out.max = *ends[1];
  }

  // Collects the names only. Whether the sets exist can't be told yet, as they are read after the
  // courts; RuleSetUse looks them up later.
  void LevelRuleSets(const json& level, const std::string& path, Content::Level& out) {
    const auto names = level.find("blockRuleSets");
    if (names == level.end()) return;
    const std::string at = Join(path, "blockRuleSets");
    if (!names->is_array()) {
      Fault(at, "must be a list of rule set names, not " + Describe(*names));
      return;
    }
    for (size_t i = 0; i < names->size(); ++i) {
      const json& name = (*names)[i];
      if (!name.is_string() || name.get<std::string>().empty()) {
        Fault(Index(at, i), "must be the name of a rule set, not " + Describe(name));
        continue;
      }
      // A set runs once per level at most: a repeated name is reported and not added a second
      // time.
      const auto earlier =
          std::find(out.blockRuleSets.begin(), out.blockRuleSets.end(), name.get<std::string>());
      if (earlier != out.blockRuleSets.end()) {
        Fault(Index(at, i),
              Describe(name) + " is already named at " +
                  Index(at, static_cast<size_t>(earlier - out.blockRuleSets.begin())));
        continue;
      }
      out.blockRuleSets.push_back(name.get<std::string>());
    }
  }

  // Every rule set a level names exists, and its court has the blockers its rules need.
  void RuleSetUse(const Content& content) {
    // Works on the filled content, not on the JSON, so values at fault are already left out or at
    // their defaults.
    for (size_t i = 0; i < content.courts.size(); ++i) {
      const Content::Court& court = content.courts[i];
      for (size_t j = 0; j < court.levels.size(); ++j) {
        const std::vector<std::string>& names = court.levels[j].blockRuleSets;
        for (size_t k = 0; k < names.size(); ++k) {
          const std::string at =
              Index(Join(Index(Join(Index("courts", i), "levels"), j), "blockRuleSets"), k);
          // Looked up with the exact spelling. An unknown name is reported and skipped, since
          // there are no rules to compare with the court.
          const auto set = content.blockRuleSets.find(names[k]);
          if (set == content.blockRuleSets.end()) {
            Fault(at, "no rule set in \"blockRuleSets\" is named " + Describe(json(names[k])));
            continue;
          }
          BlockersPresent(set->second, names[k], court, at);
        }
      }
    }
  }

  // Compares the kinds of blocker in a set with what the court has. The fault is placed at the
  // level's reference, because the same set may suit one court and not another.
  void BlockersPresent(const Content::BlockRuleSet& set, const std::string& name,
                       const Content::Court& court, const std::string& path) {
    bool defenderMissing = false;
    bool hoopMissing = false;
    for (size_t r = 0; r < set.settings.size(); ++r) {
      const bool human = set.settings[r].blocker == BlockRules::BlockerType::Human;
      // A reference to the flag of this rule's kind. Setting it below limits the faults to one for
      // the defender and one for the hoop, however many rules need them.
      bool& missing = human ? defenderMissing : hoopMissing;
      const bool courtHasIt = human ? court.defender.has_value() : court.turningHoop.has_value();
      if (courtHasIt || missing) continue;
      missing = true;
      Fault(path, fmt::format("rule set {} has a rule for the {} (settings[{}]), and court {} has "
                              "no \"{}\"",
                              Describe(json(name)), human ? "defender" : "turning hoop", r,
                              Describe(json(court.name)), human ? "defender" : "turningHoop"));
    }
  }

  // The list DocumentReader has written to before, so repeated keys and these faults end up
  // together, in the order they were found.
  std::vector<std::string>& _faults;
  // Courts read without a fault, in order.
  std::vector<size_t> _soundCourts;
};

}  // namespace

// The common path for content from a file and the built-in one. It reports through
// `result.faults`; the content in the result may be partly filled when there are any.
ContentLoader::Result ContentLoader::Parse(std::string_view text) {
  Result result;
  // Taken from the text as given and before any check, so a result with faults carries a digest
  // too.
  result.digest = platform::Digest(text).Hex();
  // Measured on the raw text, so that a document nested too deeply is refused before anything is
  // built from it. 64 levels still pass; 65 do not.
  if (const size_t depth = UntrustedText::JsonNestingDepth(text); depth > kMaxNesting) {
    result.faults.push_back(
        fmt::format("content: nests {} levels deep; content nests at most {}", depth, kMaxNesting));
    return result;
  }
  DocumentReader reader(result.faults);
  if (!json::sax_parse(text, &reader)) {
    // A failed parse must leave at least one fault, since an empty list is what marks the content
    // as usable.
    if (result.faults.empty()) result.faults.push_back("content: cannot be parsed");
    return result;
  }
  // Keys given twice are faults too, but they leave a document to check further.
  Checker(result.faults).Document(reader.Document(), result.content);
  return result;
}

// Tests what the path names before opening it, then reads the whole file and passes it to Parse. A
// failure before that point returns default content, with one fault and no digest computed.
ContentLoader::Result ContentLoader::FromFile(const std::filesystem::path& file) {
  Result result;
  const std::string name = UntrustedText::Printable(file.string(), file.string().size());
  // With an error code the status call reports failure through its result instead of throwing.
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(file, error);
  if (!std::filesystem::exists(status)) {
    result.faults.push_back(name + ": does not exist");
    return result;
  }
  // A pipe would block the game until someone writes to it; a directory or device is no file.
  if (!std::filesystem::is_regular_file(status)) {
    const char* kind = std::filesystem::is_directory(status) ? "a directory"
                       : std::filesystem::is_fifo(status)    ? "a pipe"
                                                             : "not a regular file";
    result.faults.push_back(name + ": is " + kind + "; content is read from a regular file");
    return result;
  }
  // Binary mode keeps line endings as they are, so the digest is that of the file's own bytes.
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    result.faults.push_back(name + ": cannot be read");
    return result;
  }
  std::ostringstream text;
  // An empty file leaves the text empty; Parse then reports it as a syntax fault, since a JSON
  // document needs a value.
  text << in.rdbuf();
  return Parse(text.str());
}

// Goes through the same parser and checks as a file, so a limit that is tightened also applies to
// the standard content.
ContentLoader::Result ContentLoader::BuiltIn() {
  return Parse(DefaultContentJson());
}

}  // namespace hoopcraft
