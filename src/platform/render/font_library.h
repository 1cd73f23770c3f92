#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/app/engine.h"
#include "platform/render/font.h"

namespace hoopcraft::platform {

// The game's fonts (DejaVu Sans, regular and bold), found at run time: in the directory
// named by $HOOPCRAFT_FONT_DIR, else in the system's DejaVu folder, or wherever SetDirectory
// points. A font that cannot be loaded is reported once in the log; text in it is not drawn.
class FontLibrary : public EngineService {
 public:
  static constexpr const char* kDefaultDirectory = "/usr/share/fonts/truetype/dejavu";
  static constexpr const char* kDirectoryVariable = "HOOPCRAFT_FONT_DIR";

  explicit FontLibrary(Logger& log);

  const std::string& Directory() const { return _directory; }
  // Drops every font loaded so far; they are read again from the new place when next needed.
  void SetDirectory(std::string directory);
  static const char* FileName(FontStyle style);

  // nullptr when the file is missing or broken.
  const Font* Get(FontStyle style = FontStyle::Regular);

 private:
  struct Slot {
    std::unique_ptr<Font> font;
    bool tried = false;
  };

  Logger& _log;
  std::string _directory;
  std::array<Slot, 2> _slots;
};

}  // namespace hoopcraft::platform
