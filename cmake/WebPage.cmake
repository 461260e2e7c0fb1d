# The browser page: game.js + game.wasm + game.data (the packaged content and a subset of the
# Japanese font) beside index.html in the build folder (docs/web.md).
find_program(PYFTSUBSET pyftsubset REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(page_dir ${CMAKE_BINARY_DIR})
set(font_source /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf)
if(NOT EXISTS ${font_source})
  message(FATAL_ERROR "${font_source} is missing: run scripts/setup.sh (fonts-ipafont-gothic)")
endif()

file(GLOB_RECURSE text_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/* ${CMAKE_SOURCE_DIR}/game/*
  ${CMAKE_SOURCE_DIR}/framework/*)
set(font_subset ${CMAKE_BINARY_DIR}/web-font/ipag.ttf)
add_custom_command(OUTPUT ${font_subset}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/web/font-characters.py ${CMAKE_BINARY_DIR}/web-font/characters.txt
          ${CMAKE_SOURCE_DIR}/assets ${CMAKE_SOURCE_DIR}/game ${CMAKE_SOURCE_DIR}/framework
  COMMAND ${PYFTSUBSET} ${font_source} --text-file=${CMAKE_BINARY_DIR}/web-font/characters.txt
          --output-file=${font_subset} --no-hinting --layout-features=*
  DEPENDS ${text_sources} ${CMAKE_SOURCE_DIR}/web/font-characters.py
  COMMENT "Subsetting the Japanese font to the game's characters")

set(library_functions ${CMAKE_BINARY_DIR}/web-library-functions.json)
file(WRITE ${library_functions} "[\"$autoResumeAudioContext\", \"$dynCall\"]")
add_executable(squadsurge_web ${CMAKE_SOURCE_DIR}/app/web/WebMain.cpp)
target_link_libraries(squadsurge_web PRIVATE squadsurge_app)
set_target_properties(squadsurge_web PROPERTIES OUTPUT_NAME game SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${page_dir})
set(exported _main,_malloc,_free,_squadsurge_snapshot,_squadsurge_report,_squadsurge_frame,_squadsurge_stage)
target_link_options(squadsurge_web PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  # A fixed heap: growing one that worker threads share slows every JS access to it.
  -sINITIAL_MEMORY=268435456
  # What SDL's Emscripten audio calls from JS (the SDL port of Emscripten would add these itself);
  # read from a file, as the names' '$' would not pass the shell.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${library_functions}
  # Every worker the engine starts exists before main(): the frame-synchronised background jobs
  # wait for theirs, and a worker made later only starts once the page's thread is idle.
  "-sPTHREAD_POOL_SIZE=navigator.hardwareConcurrency+8"
  -sEXPORTED_FUNCTIONS=${exported}
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString,FS
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  # SHELL: keeps CMake from merging the repeated option names.
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/runtime.js" "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/net.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${font_subset}@${font_source}")
set_property(TARGET squadsurge_web APPEND PROPERTY LINK_DEPENDS
  ${CMAKE_SOURCE_DIR}/web/runtime.js ${CMAKE_SOURCE_DIR}/web/net.js ${font_subset} ${text_sources})
add_custom_target(web_font DEPENDS ${font_subset})
add_dependencies(squadsurge_web web_font)
add_custom_command(OUTPUT ${page_dir}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/index.html ${page_dir}/index.html
  DEPENDS ${CMAKE_SOURCE_DIR}/web/index.html)
add_custom_target(web_page DEPENDS ${page_dir}/index.html)
add_dependencies(squadsurge_web web_page)
