# Writes OUTPUT, a C++ source that defines hoopcraft::BuildId(): the version and a digest of the
# game's sources and built-in content (the files under SOURCE_DIR/src and SOURCE_DIR/content), so
# that any change to the code gives the build another id while a rebuild of the same code keeps
# it. Replays name the build they were made with by it.
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${SOURCE_DIR}"
     "${SOURCE_DIR}/src/*" "${SOURCE_DIR}/content/*" "${SOURCE_DIR}/cmake/*.cmake"
     "${SOURCE_DIR}/CMakeLists.txt")
list(SORT files)
set(digests "")
foreach(file ${files})
  file(SHA256 "${SOURCE_DIR}/${file}" digest)
  string(APPEND digests "${file} ${digest}\n")
endforeach()
string(SHA256 total "${digests}")
string(SUBSTRING "${total}" 0 16 short)
file(WRITE "${OUTPUT}.tmp"
"// Generated at build time by cmake/BuildId.cmake.\n#include \"app/build_id.h\"\n\nnamespace hoopcraft {\nstd::string_view BuildId() { return \"${VERSION}+${short}\"; }\n}  // namespace hoopcraft\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
