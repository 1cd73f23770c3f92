/*
 * Turns a Replay into bytes and back, and moves those bytes to and from disk. Encode wraps the
 * body that Writer builds in a header and a closing digest; Decode checks that frame from the
 * outside in, then lets Reader walk the body. The body carries no field names or tags, so
 * EncodeBody and DecodeBody must name the same fields in the same order and widths. Problems
 * inside the body are thrown as Damage and become a one-line refusal in Decode; Load and Save
 * report theirs as text too.
 */
#include "app/replay_file.h"

#include <fmt/format.h>
#include <unistd.h>

#include <bit>
#include <cstring>
#include <fstream>
#include <limits>
#include <system_error>

#include "platform/text/digest.h"

namespace hoopcraft {
namespace {

// Fixed, ReadU16 and ReadU32 copy numbers straight from and to memory, so the machine's byte order
// becomes the file's.
static_assert(std::endian::native == std::endian::little, "replays are written little-endian");

using Input = Replay::Input;
using Mark = Replay::Mark;
using platform::StoredValue;

// Magic, version and body length: 14 bytes. With the digest, a file is 22 bytes longer than its
// body.
constexpr size_t kHeaderSize = 8 + 2 + 4;
constexpr size_t kDigestSize = 8;

// ---- Writing ---------------------------------------------------------------------------------

class Writer {
 public:
  // Writes the value's memory as it is, so T decides the width in the file. Callers cast where the
  // field's own type is not the width the format wants.
  template <class T>
  void Fixed(T value) {
    char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    _bytes.append(bytes, sizeof value);
  }
  // Seven bits a byte, lowest first, with the high bit set while more follow: 300 becomes 0xAC
  // 0x02. Zero still takes one byte.
  void Varint(uint64_t value) {
    while (value >= 0x80) {
      _bytes.push_back(static_cast<char>((value & 0x7f) | 0x80));
      value >>= 7;
    }
    _bytes.push_back(static_cast<char>(value));
  }
  void Signed(int64_t value) {
    // Zig-zag puts the sign in the lowest bit, so small negative numbers stay short: 0, -1, 1, -2
    // become 0, 1, 2, 3. The right shift spreads the sign, giving all ones for a negative value
    // and zero otherwise.
    Varint((static_cast<uint64_t>(value) << 1) ^ static_cast<uint64_t>(value >> 63));
  }
  void Byte(uint8_t value) { _bytes.push_back(static_cast<char>(value)); }
  // The length counts bytes and nothing marks the end, so the text may hold zero bytes; blobs are
  // written this way too.
  void Text(std::string_view text) {
    Varint(text.size());
    _bytes.append(text);
  }
  // Gives out the buffer itself, so that Encode can append raw bytes and the finished string can
  // be moved out.
  std::string& Bytes() { return _bytes; }

 private:
  std::string _bytes;
};

void WriteSnapshot(Writer& out, const platform::StoreSnapshot& snapshot) {
  out.Byte(snapshot.persistent ? 1 : 0);
  out.Varint(snapshot.values.size());
  for (const auto& [key, value] : snapshot.values) {
    out.Text(key);
    out.Text(value.type);
    // The kind goes before the payload because ReadSnapshot chooses by it how to read what
    // follows. A Null has no payload at all.
    out.Byte(static_cast<uint8_t>(value.kind));
    switch (value.kind) {
      case StoredValue::Kind::Null:
        break;
      case StoredValue::Kind::Integer:
        out.Signed(value.integer);
        break;
      case StoredValue::Kind::Real:
        out.Fixed(value.real);
        break;
      case StoredValue::Kind::Text:
      case StoredValue::Kind::Blob:
        out.Text(value.bytes);
        break;
    }
  }
}

// The frame is not written here: EncodeBody puts it before each input, as a distance from the one
// before.
void WriteInput(Writer& out, const Input& input) {
  out.Byte(static_cast<uint8_t>(input.kind));
  switch (input.kind) {
    case Input::Kind::Pointer:
      out.Byte(input.on ? 1 : 0);
      out.Fixed(input.position.x);
      out.Fixed(input.position.y);
      break;
    case Input::Kind::Key:
      out.Byte(static_cast<uint8_t>(input.key.key));
      // Shift is bit 0 and repeat bit 1, so both together make 3, the largest value ReadInput
      // accepts.
      out.Byte(static_cast<uint8_t>((input.key.shift ? 1 : 0) | (input.key.repeat ? 2 : 0)));
      break;
    case Input::Kind::AppPause:
      out.Byte(input.on ? 1 : 0);
      break;
    case Input::Kind::Screen:
      out.Varint(static_cast<uint32_t>(input.screen.x));
      out.Varint(static_cast<uint32_t>(input.screen.y));
      break;
    case Input::Kind::Clock:
      out.Signed(input.clock);
      break;
    case Input::Kind::Button:
    case Input::Kind::Toggle:
      out.Text(input.path);
      break;
  }
}

// The order of these writes is the format. Adding, removing or moving a field here needs the same
// change in DecodeBody, and a new kFormatVersion so that files of the old layout are refused
// rather than misread.
std::string EncodeBody(const Replay& replay) {
  Writer out;
  for (const std::string* text :
       {&replay.build, &replay.contentDigest, &replay.contentSource, &replay.mode}) {
    out.Text(*text);
  }
  out.Fixed(replay.runSeed);
  out.Fixed(replay.levelSeed);
  out.Signed(replay.zone);
  out.Signed(replay.zoneLevel);
  out.Signed(replay.level);
  out.Text(replay.throwable);
  WriteSnapshot(out, replay.save);
  WriteSnapshot(out, replay.prefs);
  out.Signed(replay.clock);
  out.Varint(static_cast<uint32_t>(replay.screen.x));
  out.Varint(static_cast<uint32_t>(replay.screen.y));
  out.Byte(replay.pointerHeld ? 1 : 0);
  out.Fixed(replay.pointer.x);
  out.Fixed(replay.pointer.y);
  out.Varint(replay.drawnCounts.size());
  for (const Replay::DrawnCount& count : replay.drawnCounts) {
    out.Text(count.ruleSet);
    out.Varint(count.rule);
    out.Byte(count.blockCount ? 1 : 0);
    out.Signed(count.cachedInt);
    out.Fixed(count.cachedFloat);
  }
  out.Signed(replay.basketsTowardsCoin);
  out.Varint(replay.coins.size());
  for (const Replay::CoinOnCourt& coin : replay.coins) {
    for (int i = 0; i < 3; ++i) out.Fixed(coin.position[i]);
    for (int i = 0; i < 4; ++i) out.Fixed(coin.rotation[i]);
  }
  // The flag tells the reader whether four floats follow; without a waiting ball they are left
  // out.
  out.Byte(replay.waitingBallRotation ? 1 : 0);
  if (replay.waitingBallRotation) {
    for (int i = 0; i < 4; ++i) out.Fixed((*replay.waitingBallRotation)[i]);
  }
  out.Varint(replay.input.size());
  // Frames are stored as steps from the previous entry: inputs at 5, 5 and 12 are written as 5, 0
  // and 7. The list must be in frame order, since a step back would wrap to a huge number that
  // NextFrame refuses.
  int64_t frame = 0;
  for (const Input& input : replay.input) {
    out.Varint(static_cast<uint64_t>(input.frame - frame));
    frame = input.frame;
    WriteInput(out, input);
  }
  out.Varint(replay.marks.size());
  // Marks count from zero again, independent of the inputs.
  frame = 0;
  for (const Mark& mark : replay.marks) {
    out.Varint(static_cast<uint64_t>(mark.frame - frame));
    frame = mark.frame;
    out.Byte(static_cast<uint8_t>(mark.kind));
    out.Fixed(mark.value);
  }
  out.Varint(static_cast<uint64_t>(replay.endFrame));
  out.Byte(replay.won ? 1 : 0);
  return std::move(out.Bytes());
}

// ---- Reading ---------------------------------------------------------------------------------

// What the body does not hold together by; caught once, in Decode.
struct Damage {
  // Completes the sentence that Decode starts with "is damaged: ".
  std::string what;
};

std::string ByteCount(size_t count) {
  return fmt::format("{} byte{}", count, count == 1 ? "" : "s");
}

// A cursor over bytes it does not own, so the viewed data must outlive it. Each read checks the
// bytes left before it touches them, and `what` names the item in the message if the check fails.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : _bytes(bytes) {}

  template <class T>
  T Fixed(const char* what) {
    Need(sizeof(T), what);
    T value;
    // Copied rather than cast, because a number can start at any offset and need not be aligned
    // for its type.
    std::memcpy(&value, _bytes.data() + _at, sizeof value);
    _at += sizeof value;
    return value;
  }
  uint64_t Varint(const char* what) {
    uint64_t value = 0;
    // The shift runs from 0 to 63 in sevens, so at most ten bytes are read. If the tenth still
    // says more follow, the loop ends and the number is refused.
    for (int shift = 0; shift < 64; shift += 7) {
      Need(1, what);
      const auto byte = static_cast<uint8_t>(_bytes[_at++]);
      value |= static_cast<uint64_t>(byte & 0x7f) << shift;
      if ((byte & 0x80) == 0) return value;
    }
    throw Damage{fmt::format("{} is not a number", what)};
  }
  int64_t Signed(const char* what) {
    const uint64_t raw = Varint(what);
    // Undoes the zig-zag. The bracket negates the lowest bit in unsigned arithmetic, giving zero
    // or all ones: raw 3 becomes 1 with every bit flipped, which is -2.
    return static_cast<int64_t>((raw >> 1) ^ (~(raw & 1) + 1));
  }
  // A count of things of at least one byte each: never more than what is left.
  size_t Count(const char* what) {
    const uint64_t count = Varint(what);
    if (count > Left())
      throw Damage{fmt::format("{} ({}) is more than the file holds", what, count)};
    return static_cast<size_t>(count);
  }
  int32_t Int32(const char* what) {
    const int64_t value = Signed(what);
    // Checked while still 64 bits wide; after the narrowing an oversized value would look like an
    // ordinary one.
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
      throw Damage{fmt::format("{} ({}) is out of range", what, value)};
    return static_cast<int32_t>(value);
  }
  int32_t Size(const char* what) {
    const uint64_t value = Varint(what);
    if (value < 1 || value > 16384) {
      throw Damage{fmt::format("{} ({}) is not a screen size from 1 to 16384", what, value)};
    }
    return static_cast<int32_t>(value);
  }
  uint8_t Byte(const char* what) {
    Need(1, what);
    return static_cast<uint8_t>(_bytes[_at++]);
  }
  bool Flag(const char* what) {
    const uint8_t value = Byte(what);
    // Any other byte is reported as damage instead of being taken for true.
    if (value > 1) throw Damage{fmt::format("{} is not 0 or 1", what)};
    return value == 1;
  }
  std::string Text(const char* what) {
    // Count has already held the length against what is left, so the substring is complete and _at
    // cannot pass the end.
    const size_t size = Count(what);
    std::string text(_bytes.substr(_at, size));
    _at += size;
    return text;
  }
  float Float(const char* what) {
    const auto value = Fixed<float>(what);
    // NaN and infinity fit in a float's bytes but would spoil later arithmetic and comparisons, so
    // they stop here.
    if (!std::isfinite(value)) throw Damage{fmt::format("{} is not a finite number", what)};
    return value;
  }
  size_t Left() const { return _bytes.size() - _at; }

 private:
  void Need(size_t size, const char* what) const {
    // _at moves only after this check or the one in Count, so it never exceeds the size and Left
    // cannot wrap below zero.
    if (Left() < size) throw Damage{fmt::format("{} runs past the end", what)};
  }

  std::string_view _bytes;
  size_t _at = 0;
};

platform::StoreSnapshot ReadSnapshot(Reader& in) {
  platform::StoreSnapshot snapshot;
  snapshot.persistent = in.Flag("a store's persistence");
  const size_t count = in.Count("a store's number of values");
  for (size_t i = 0; i < count; ++i) {
    std::string key = in.Text("a store key");
    StoredValue value;
    value.type = in.Text("a stored value's type");
    const uint8_t kind = in.Byte("a stored value's kind");
    // Checked before the cast, and relies on Blob being the last kind. A kind added after it would
    // be refused until this bound moves.
    if (kind > static_cast<uint8_t>(StoredValue::Kind::Blob)) {
      throw Damage{fmt::format("the stored value of \"{}\" is of no known kind ({})", key, kind)};
    }
    value.kind = static_cast<StoredValue::Kind>(kind);
    switch (value.kind) {
      case StoredValue::Kind::Null:
        break;
      case StoredValue::Kind::Integer:
        value.integer = in.Signed("a stored number");
        break;
      case StoredValue::Kind::Real:
        // Read without the finite check that Float makes, so a stored real comes back bit for bit.
        value.real = in.Fixed<double>("a stored number");
        break;
      case StoredValue::Kind::Text:
      case StoredValue::Kind::Blob:
        value.bytes = in.Text("a stored text");
        break;
    }
    // emplace leaves an existing entry alone and returns false, which is how a repeated key shows.
    if (!snapshot.values.emplace(std::move(key), std::move(value)).second) {
      throw Damage{"a store key comes twice"};
    }
  }
  return snapshot;
}

Input ReadInput(Reader& in, int64_t frame) {
  Input input;
  input.frame = frame;
  const uint8_t kind = in.Byte("an input's kind");
  // Casting before checking is fine because the enum's underlying type is uint8_t, so it can hold
  // any byte. A known kind returns from its case; an unknown one falls out of the switch to the
  // throw at the end.
  input.kind = static_cast<Input::Kind>(kind);
  switch (input.kind) {
    case Input::Kind::Pointer:
      input.on = in.Flag("the pointer's button");
      input.position.x = in.Float("the pointer's x");
      input.position.y = in.Float("the pointer's y");
      return input;
    case Input::Kind::Key: {
      const uint8_t key = in.Byte("a key");
      // Relies on Right being the last key in the enum.
      if (key > static_cast<uint8_t>(platform::Key::Right)) {
        throw Damage{fmt::format("frame {}: key {} is none the game knows", frame, key)};
      }
      const uint8_t flags = in.Byte("a key's shift and repeat");
      if (flags > 3) throw Damage{fmt::format("frame {}: a key's flags are {}", frame, flags)};
      input.key = {static_cast<platform::Key>(key), (flags & 1) != 0, (flags & 2) != 0};
      return input;
    }
    case Input::Kind::AppPause:
      input.on = in.Flag("an app pause");
      return input;
    case Input::Kind::Screen:
      input.screen.x = in.Size("the screen's width");
      input.screen.y = in.Size("the screen's height");
      return input;
    case Input::Kind::Clock:
      input.clock = in.Signed("the clock's reading");
      return input;
    case Input::Kind::Button:
    case Input::Kind::Toggle:
      input.path = in.Text("a control's path");
      return input;
  }
  throw Damage{fmt::format("frame {}: input of no known kind ({})", frame, kind)};
}

// The frame after `previous`, `delta` on; frames run from 1 and may not step back.
int64_t NextFrame(Reader& in, int64_t previous, const char* what) {
  const uint64_t delta = in.Varint(what);
  // Catches a step back, which was written as a wrapped, enormous number, and keeps the 64-bit sum
  // far from overflow.
  if (delta > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
    throw Damage{fmt::format("{} jumps {} frames", what, delta)};
  }
  const int64_t frame = previous + static_cast<int64_t>(delta);
  // Only a step of 0 from a start of 0 gets here, as when the first entry claims frame 0.
  if (frame < 1) throw Damage{fmt::format("{} is at frame {}", what, frame)};
  return frame;
}

// Mirrors EncodeBody read for read. One read too many or of the wrong width shifts all that
// follow, and the error may then name a much later field.
Replay DecodeBody(std::string_view body) {
  Reader in(body);
  Replay replay;
  replay.build = in.Text("the build");
  replay.contentDigest = in.Text("the content's digest");
  replay.contentSource = in.Text("the content's name");
  replay.mode = in.Text("the mode");
  replay.runSeed = in.Fixed<uint64_t>("the run's seed");
  replay.levelSeed = in.Fixed<uint64_t>("the level's seed");
  replay.zone = in.Int32("the zone");
  replay.zoneLevel = in.Int32("the zone's level");
  replay.level = in.Int32("the level");
  replay.throwable = in.Text("the throwable");
  replay.save = ReadSnapshot(in);
  replay.prefs = ReadSnapshot(in);
  replay.clock = in.Signed("the clock");
  replay.screen.x = in.Size("the screen's width");
  replay.screen.y = in.Size("the screen's height");
  replay.pointerHeld = in.Flag("the pointer's button");
  replay.pointer.x = in.Float("the pointer's x");
  replay.pointer.y = in.Float("the pointer's y");
  const size_t counts = in.Count("the number of drawn counts");
  for (size_t i = 0; i < counts; ++i) {
    Replay::DrawnCount count;
    count.ruleSet = in.Text("a rule set's name");
    count.rule = static_cast<uint32_t>(in.Count("a rule's number"));
    count.blockCount = in.Flag("a drawn count's kind");
    count.cachedInt = in.Int32("a drawn count");
    count.cachedFloat = in.Float("a drawn count");
    replay.drawnCounts.push_back(std::move(count));
  }
  replay.basketsTowardsCoin = in.Int32("the baskets towards a coin");
  const size_t coins = in.Count("the number of coins");
  for (size_t i = 0; i < coins; ++i) {
    Replay::CoinOnCourt coin;
    for (int axis = 0; axis < 3; ++axis) coin.position[axis] = in.Float("a coin's position");
    // The components are taken by index in the order EncodeBody wrote them, whichever order the
    // quaternion keeps them in.
    for (int axis = 0; axis < 4; ++axis) coin.rotation[axis] = in.Float("a coin's rotation");
    replay.coins.push_back(coin);
  }
  if (in.Flag("whether a ball was waiting")) {
    glm::quat rotation;
    for (int axis = 0; axis < 4; ++axis) rotation[axis] = in.Float("the waiting ball's rotation");
    replay.waitingBallRotation = rotation;
  }
  const size_t inputs = in.Count("the number of inputs");
  replay.input.reserve(inputs);
  int64_t frame = 1;
  for (size_t i = 0; i < inputs; ++i) {
    // The first input steps from 0, so its stored step is its frame number; the others step from
    // the input before.
    frame = NextFrame(in, i == 0 ? 0 : frame, "an input");
    replay.input.push_back(ReadInput(in, frame));
  }
  const size_t marks = in.Count("the number of marks");
  replay.marks.reserve(marks);
  frame = 0;
  for (size_t i = 0; i < marks; ++i) {
    frame = NextFrame(in, frame, "a mark");
    Mark mark;
    mark.frame = frame;
    const uint8_t kind = in.Byte("a mark's kind");
    // Mark kinds start at 1 and World is the last, so a zero byte is refused as well.
    if (kind < 1 || kind > static_cast<uint8_t>(Mark::Kind::World)) {
      throw Damage{fmt::format("frame {}: a mark of no known kind ({})", frame, kind)};
    }
    mark.kind = static_cast<Mark::Kind>(kind);
    mark.value = in.Fixed<uint64_t>("a mark");
    replay.marks.push_back(mark);
  }
  // Stepping from 0 makes the stored number the frame itself, with the same limits as other
  // frames: at least 1 and within 32 bits.
  replay.endFrame = NextFrame(in, 0, "the level's end");
  replay.won = in.Flag("the level's result");
  // Neither list can step back, so its last entry has its highest frame and the rest need no look.
  // An entry in the end frame itself is allowed.
  const int64_t last = std::max(replay.input.empty() ? 0 : replay.input.back().frame,
                                replay.marks.empty() ? 0 : replay.marks.back().frame);
  if (last > replay.endFrame) {
    throw Damage{
        fmt::format("it holds frame {}, after the level's end at frame {}", last, replay.endFrame)};
  }
  // Bytes left here mean that the body was not laid out as this reader expects, even if every
  // field so far looked reasonable.
  if (in.Left() != 0)
    throw Damage{fmt::format("{} left over after the level's end", ByteCount(in.Left()))};
  return replay;
}

// Does no bounds check of its own: Decode calls it only once the whole header is known to be
// there. The same goes for ReadU32.
uint16_t ReadU16(std::string_view bytes, size_t at) {
  uint16_t value;
  std::memcpy(&value, bytes.data() + at, sizeof value);
  return value;
}

uint32_t ReadU32(std::string_view bytes, size_t at) {
  uint32_t value;
  std::memcpy(&value, bytes.data() + at, sizeof value);
  return value;
}

ReplayFile::Loaded Refused(std::string problem) {
  return {std::nullopt, std::move(problem)};
}

}  // namespace

// ---- The file --------------------------------------------------------------------------------

std::string ReplayFile::Encode(const Replay& replay) {
  // Encoded first because its length goes in front of it.
  const std::string body = EncodeBody(replay);
  Writer out;
  out.Bytes().append(kMagic);
  // The casts set the widths in the file, 2 bytes here and 4 for the length, which ReadU16 and
  // ReadU32 expect.
  out.Fixed(static_cast<uint16_t>(Replay::kFormatVersion));
  out.Fixed(static_cast<uint32_t>(body.size()));
  out.Bytes().append(body);
  // The digest is worked out before Fixed appends it, so it covers magic, header and body but not
  // itself.
  out.Fixed(platform::Digest(out.Bytes()).Value());
  return std::move(out.Bytes());
}

// The checks go from the outside in, each relying on the ones before: magic, header, version,
// length, digest, then body. This order also gives the most telling message, so a truncated file
// is called cut short rather than failing its checksum.
ReplayFile::Loaded ReplayFile::Decode(std::string_view bytes) {
  if (bytes.size() < kMagic.size() || bytes.substr(0, kMagic.size()) != kMagic) {
    return Refused("is not a Hoopcraft replay");
  }
  if (bytes.size() < kHeaderSize) {
    return Refused(fmt::format("is cut short: {}, not even the header", ByteCount(bytes.size())));
  }
  // Looked at before the length and digest, so a file of another format is named as such even if
  // the rest of it is laid out differently.
  const uint16_t version = ReadU16(bytes, kMagic.size());
  if (version > Replay::kFormatVersion) {
    return Refused(fmt::format("is of replay format {}, newer than this game reads ({})", version,
                               Replay::kFormatVersion));
  }
  if (version < 1) return Refused(fmt::format("is damaged: no replay format {}", version));
  if (version < Replay::kFormatVersion) {
    // Format 1 did not carry the coins over from the level before.
    return Refused(fmt::format("is of replay format {}, older than this game reads ({})", version,
                               Replay::kFormatVersion));
  }
  // The length is widened to size_t before adding, so the sum is not made in 32 bits. A body of
  // 100 bytes makes a whole of 14 + 100 + 8 = 122.
  const size_t whole = kHeaderSize + size_t{ReadU32(bytes, kMagic.size() + 2)} + kDigestSize;
  if (bytes.size() < whole) {
    return Refused(
        fmt::format("is cut short: {} of its {}", ByteCount(bytes.size()), ByteCount(whole)));
  }
  if (bytes.size() > whole) {
    return Refused(
        fmt::format("is damaged: {} left over after its end", ByteCount(bytes.size() - whole)));
  }
  uint64_t stored;
  std::memcpy(&stored, bytes.data() + whole - kDigestSize, sizeof stored);
  // Covers the same bytes Encode digested: everything but the last eight.
  if (platform::Digest(bytes.substr(0, whole - kDigestSize)).Value() != stored) {
    return Refused("is damaged: its checksum does not match what it holds");
  }
  // A matching digest shows only that the bytes are as they were written, not that they make
  // sense, so the body can still be refused.
  try {
    return {DecodeBody(bytes.substr(kHeaderSize, whole - kHeaderSize - kDigestSize)), {}};
  } catch (const Damage& damage) {
    return Refused("is damaged: " + damage.what);
  }
}

ReplayFile::Loaded ReplayFile::Load(const std::filesystem::path& file) {
  std::error_code error;
  // The overloads with an error code report trouble without throwing, so it comes back as a
  // refusal like any other.
  const auto status = std::filesystem::status(file, error);
  if (!std::filesystem::exists(status)) return Refused("does not exist");
  if (!std::filesystem::is_regular_file(status)) return Refused("is not a regular file");
  const uintmax_t size = std::filesystem::file_size(file, error);
  if (error) return Refused(fmt::format("cannot be read ({})", error.message()));
  // Tested before the buffer is allocated, so a huge file costs no memory.
  if (size > kLargestFile) {
    return Refused(fmt::format("is {} bytes, more than a replay can be ({})", size, kLargestFile));
  }
  std::ifstream in(file, std::ios::binary);
  std::string bytes(static_cast<size_t>(size), '\0');
  // read fails if it gets fewer bytes than asked, so a file that shrank since its size was taken
  // is refused here.
  if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
    return Refused("cannot be read");
  }
  return Decode(bytes);
}

std::string ReplayFile::Save(const std::filesystem::path& file, const Replay& replay) {
  // Kept beside the target, since a rename works only within one file system.
  const std::filesystem::path scratch = file.string() + ".part";
  {
    // The inner block closes the stream before the rename below.
    std::ofstream out(scratch, std::ios::binary | std::ios::trunc);
    const std::string bytes = Encode(replay);
    // The flush pushes out what is still buffered, so a full disk shows up here and not in the
    // destructor, where it would go unnoticed.
    if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !out.flush()) {
      std::error_code ignored;
      std::filesystem::remove(scratch, ignored);
      return fmt::format("{} cannot be written", scratch.string());
    }
  }
  std::error_code error;
  // Until this succeeds a replay already at `file` is untouched; the rename then replaces it in
  // one step.
  std::filesystem::rename(scratch, file, error);
  if (error) {
    std::filesystem::remove(scratch, error);
    return fmt::format("{} cannot be written ({})", file.string(), error.message());
  }
  return {};
}

}  // namespace hoopcraft
