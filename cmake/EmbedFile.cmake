# Turns INPUT into a C++ source that defines hoopcraft::DefaultContentJson().
file(READ "${INPUT}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE "${OUTPUT}.tmp"
"// Generated from content/default.json at build time.\n#include <string_view>\n\nnamespace hoopcraft {\nnamespace {\nconstexpr char kBytes[] = {${bytes} 0};\n}\nstd::string_view DefaultContentJson() { return {kBytes, sizeof(kBytes) - 1}; }\n}  // namespace hoopcraft\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
