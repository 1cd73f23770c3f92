# The browser build's libraries, under the same target names as the desktop's: SDL2, SDL2_mixer,
# Bullet and SQLite built for WebAssembly by scripts/web_deps.sh (from Debian's source packages)
# into HOOPCRAFT_WEB_DEPS, and the host's header-only libraries through its host-include/
# links. OpenGL ES 3 (WebGL 2) comes with emscripten; there is no libcurl or libepoxy here.
set(HOOPCRAFT_WEB_DEPS "" CACHE PATH "The libraries scripts/web_deps.sh built (it prints the folder)")
if(NOT EXISTS "${HOOPCRAFT_WEB_DEPS}/complete")
  message(FATAL_ERROR "HOOPCRAFT_WEB_DEPS (\"${HOOPCRAFT_WEB_DEPS}\") is not a folder that "
                      "scripts/web_deps.sh finished: run scripts/web.sh, or set it to what "
                      "scripts/web_deps.sh prints")
endif()

function(hoopcraft_web_library target)
  cmake_parse_arguments(LIB "" "" "LIBS;INCLUDES;DEFINES" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(paths)
  foreach(lib ${LIB_LIBS})
    list(APPEND paths "${HOOPCRAFT_WEB_DEPS}/lib/lib${lib}.a")
  endforeach()
  # SYSTEM: their headers are not ours to keep warning-free.
  set_target_properties(${target} PROPERTIES
    INTERFACE_LINK_LIBRARIES "${paths}"
    INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${LIB_INCLUDES}"
    INTERFACE_INCLUDE_DIRECTORIES "${LIB_INCLUDES}"
    INTERFACE_COMPILE_DEFINITIONS "${LIB_DEFINES}")
endfunction()

set(web_include "${HOOPCRAFT_WEB_DEPS}/include")
set(host_include "${HOOPCRAFT_WEB_DEPS}/host-include")
# SDL2's own headers before emscripten's old ones.
hoopcraft_web_library(SDL2::SDL2 LIBS SDL2 INCLUDES "${web_include}" "${web_include}/SDL2")
hoopcraft_web_library(SDL2_mixer::SDL2_mixer LIBS SDL2_mixer INCLUDES "${web_include}")
hoopcraft_web_library(PkgConfig::BULLET LIBS BulletDynamics BulletCollision LinearMath
                      INCLUDES "${web_include}/bullet")
hoopcraft_web_library(SQLite::SQLite3 LIBS sqlite3 INCLUDES "${web_include}")
hoopcraft_web_library(glm::glm INCLUDES "${host_include}")
hoopcraft_web_library(fmt::fmt INCLUDES "${host_include}" DEFINES FMT_HEADER_ONLY)
hoopcraft_web_library(nlohmann_json::nlohmann_json INCLUDES "${host_include}")
set(STB_INCLUDE_DIR "${host_include}/stb")
set(BULLET_INCLUDE_DIRS "${web_include}/bullet")
# Nothing to link: WebGL comes with emscripten, and the browser has no threads here.
add_library(PkgConfig::EPOXY INTERFACE IMPORTED GLOBAL)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
