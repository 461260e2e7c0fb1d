# The browser page: game.js + game.wasm + game.data (the packaged content and subsets of the
# game's fonts) beside index.html in the build folder (docs/web.md).
find_program(PYFTSUBSET pyftsubset REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(page_dir ${CMAKE_BINARY_DIR})
# The faces of the font table (engine/render/FontTable.cpp) that the page carries, each cut down to
# the characters the game's texts use and placed where the desktop finds it.
set(web_fonts
  /usr/share/fonts/truetype/lato/Lato-Bold.ttf
  /usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf
  /usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf)
file(GLOB_RECURSE text_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/* ${CMAKE_SOURCE_DIR}/game/*
  ${CMAKE_SOURCE_DIR}/framework/*)
set(characters ${CMAKE_BINARY_DIR}/web-font/characters.txt)
add_custom_command(OUTPUT ${characters}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/web/font-characters.py ${characters}
          ${CMAKE_SOURCE_DIR}/assets ${CMAKE_SOURCE_DIR}/game ${CMAKE_SOURCE_DIR}/framework
  DEPENDS ${text_sources} ${CMAKE_SOURCE_DIR}/web/font-characters.py
  COMMENT "Collecting the characters of the game's texts")
set(font_subsets)
set(font_preloads)
foreach(font_source ${web_fonts})
  if(NOT EXISTS ${font_source})
    message(FATAL_ERROR "${font_source} is missing: run scripts/setup.sh (its font packages)")
  endif()
  get_filename_component(font_name ${font_source} NAME)
  set(font_subset ${CMAKE_BINARY_DIR}/web-font/${font_name})
  add_custom_command(OUTPUT ${font_subset}
    COMMAND ${PYFTSUBSET} ${font_source} --text-file=${characters}
            --output-file=${font_subset} --no-hinting --layout-features=*
    DEPENDS ${characters}
    COMMENT "Subsetting ${font_name} to the game's characters")
  list(APPEND font_subsets ${font_subset})
  list(APPEND font_preloads "SHELL:--preload-file ${font_subset}@${font_source}")
endforeach()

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
  ${font_preloads})
set_property(TARGET squadsurge_web APPEND PROPERTY LINK_DEPENDS
  ${CMAKE_SOURCE_DIR}/web/runtime.js ${CMAKE_SOURCE_DIR}/web/net.js ${font_subsets} ${text_sources})
add_custom_target(web_font DEPENDS ${font_subsets})
add_dependencies(squadsurge_web web_font)
add_custom_command(OUTPUT ${page_dir}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/index.html ${page_dir}/index.html
  DEPENDS ${CMAKE_SOURCE_DIR}/web/index.html)
add_custom_target(web_page DEPENDS ${page_dir}/index.html)
add_dependencies(squadsurge_web web_page)
