# The browser build's executable: hoopcraft.js, hoopcraft.wasm and hoopcraft.data (the UI font)
# in ${CMAKE_BINARY_DIR}/page beside the page itself (web/index.html), ready for any static
# server (scripts/web.sh serves it).
set(HOOPCRAFT_PAGE_DIR ${CMAKE_BINARY_DIR}/page)
set(HOOPCRAFT_FONT_DIR /usr/share/fonts/truetype/dejavu)

# Settings whose '$' neither the generator nor the shell must touch go in a response file.
# SDL's Web Audio needs autoResumeAudioContext and dynCall (SDL_mixer's device does not open
# without them); the browser storage calls back through dynCall; the page's test hook is
# called with ccall.
# (Rewritten only when it changes, so that a configure does not relink.)
file(WRITE ${CMAKE_BINARY_DIR}/link_settings.rsp.new
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[\"$autoResumeAudioContext\",\"$dynCall\"]\n"
  "-sEXPORTED_FUNCTIONS=[\"_main\",\"_hoopcraft_page_command\",\"_malloc\",\"_free\"]\n"
  "-sEXPORTED_RUNTIME_METHODS=[\"ccall\"]\n")
configure_file(${CMAKE_BINARY_DIR}/link_settings.rsp.new ${CMAKE_BINARY_DIR}/link_settings.rsp
               COPYONLY)

add_executable(hoopcraft app/web_main.cpp)
target_link_libraries(hoopcraft PRIVATE hoopcraft_app)
set_target_properties(hoopcraft PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${HOOPCRAFT_PAGE_DIR} SUFFIX ".js"
                                           LINK_DEPENDS ${CMAKE_BINARY_DIR}/link_settings.rsp)
target_link_options(hoopcraft PRIVATE
  # WebGL 2 only: the renderer is OpenGL ES 3.
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  # Our own SDL2 (web_deps.sh), never emscripten's downloading port.
  -sUSE_SDL=0
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web
  -lidbfs.js
  "@${CMAKE_BINARY_DIR}/link_settings.rsp"
  # The font the UI is drawn in, where the font library looks for it.
  "SHELL:--preload-file ${HOOPCRAFT_FONT_DIR}/DejaVuSans.ttf@${HOOPCRAFT_FONT_DIR}/DejaVuSans.ttf"
  "SHELL:--preload-file ${HOOPCRAFT_FONT_DIR}/DejaVuSans-Bold.ttf@${HOOPCRAFT_FONT_DIR}/DejaVuSans-Bold.ttf")
add_custom_command(
  OUTPUT ${HOOPCRAFT_PAGE_DIR}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/web/index.html ${HOOPCRAFT_PAGE_DIR}/index.html
  DEPENDS ${PROJECT_SOURCE_DIR}/web/index.html
  COMMENT "Copying the page")
add_custom_target(hoopcraft_page ALL DEPENDS ${HOOPCRAFT_PAGE_DIR}/index.html)
add_dependencies(hoopcraft hoopcraft_page)
