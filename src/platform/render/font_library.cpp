/*
 * Loads each font style on its first request and keeps the outcome, a font or a failure, in one
 * slot per style. SetDirectory empties the slots and destroys their fonts, so a pointer from Get
 * must not be kept across it.
 */
#include "platform/render/font_library.h"

#include <cstdlib>
#include <stdexcept>

namespace hoopcraft::platform {

FontLibrary::FontLibrary(Logger& log) : _log(log) {
  const char* fromEnvironment = std::getenv(kDirectoryVariable);
  _directory = fromEnvironment && *fromEnvironment ? fromEnvironment : kDefaultDirectory;
}

void FontLibrary::SetDirectory(std::string directory) {
  _directory = std::move(directory);
  for (Slot& slot : _slots) slot = Slot{};
}

const char* FontLibrary::FileName(FontStyle style) {
  return style == FontStyle::Bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
}

const Font* FontLibrary::Get(FontStyle style) {
  Slot& slot = _slots[static_cast<size_t>(style)];
  if (!slot.tried) {
    // Set before loading, so that a failed load is not tried or logged again until SetDirectory
    // resets the slot.
    slot.tried = true;
    const std::string path = _directory + "/" + FileName(style);
    try {
      slot.font = Font::Load(path);
    } catch (const std::exception& error) {
      _log.Error("text cannot be drawn: {} (set {} to the folder that holds {})", error.what(),
                 kDirectoryVariable, FileName(style));
    }
  }
  return slot.font.get();
}

}  // namespace hoopcraft::platform
