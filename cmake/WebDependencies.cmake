# The browser build's dependencies, under the same target names as the desktop's
# (cmake/Dependencies.cmake), so that the modules link the same way on both.
#   - SDL2, SDL2_mixer, SDL2_ttf, FreeType and Bullet: static Emscripten builds of Debian's source
#     packages made by scripts/web-deps.sh, installed under SQUADSURGE_WEB_DEPS.
#   - GLM, nlohmann-json, fmt and spdlog: the Debian packages' headers, header-only. Only their own
#     folders are put on the include path: the rest of /usr/include is the host's C library.
#   - GL: WebGL 2 through Emscripten's GLES 3 headers; libcurl is not used (fetch instead).
set(SQUADSURGE_WEB_DEPS "" CACHE PATH "Install prefix of scripts/web-deps.sh")
if(NOT EXISTS "${SQUADSURGE_WEB_DEPS}/include/SDL2/SDL.h")
  message(FATAL_ERROR "SQUADSURGE_WEB_DEPS (\"${SQUADSURGE_WEB_DEPS}\") holds no SDL2 build: run scripts/web-deps.sh")
endif()

set(web_headers ${CMAKE_BINARY_DIR}/web-headers)
foreach(dir glm nlohmann fmt spdlog stb)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/setup.sh")
  endif()
  file(MAKE_DIRECTORY ${web_headers})
  file(CREATE_LINK /usr/include/${dir} ${web_headers}/${dir} SYMBOLIC)
endforeach()

function(squadsurge_web_target name)
  cmake_parse_arguments(arg "" "" "LIBS;INCLUDES;DEFINES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(lib ${arg_LIBS})
    set(file ${SQUADSURGE_WEB_DEPS}/lib/lib${lib}.a)
    if(NOT EXISTS ${file})
      message(FATAL_ERROR "${file} is missing: run scripts/web-deps.sh again")
    endif()
    list(APPEND libs ${file})
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${libs}"
    INTERFACE_INCLUDE_DIRECTORIES "${arg_INCLUDES}" INTERFACE_COMPILE_DEFINITIONS "${arg_DEFINES}")
endfunction()

squadsurge_web_target(fmt::fmt INCLUDES ${web_headers} DEFINES FMT_HEADER_ONLY)
squadsurge_web_target(spdlog::spdlog INCLUDES ${web_headers} DEFINES SPDLOG_HEADER_ONLY)
squadsurge_web_target(nlohmann_json::nlohmann_json INCLUDES ${web_headers})
squadsurge_web_target(glm::glm INCLUDES ${web_headers})
squadsurge_web_target(CURL::libcurl)
squadsurge_web_target(Threads::Threads)
# Mixer and ttf before the libraries they use: static archives resolve left to right.
squadsurge_web_target(PkgConfig::SDL2 LIBS SDL2_mixer SDL2_ttf freetype SDL2
  INCLUDES ${SQUADSURGE_WEB_DEPS}/include ${SQUADSURGE_WEB_DEPS}/include/SDL2 ${SQUADSURGE_WEB_DEPS}/include/freetype2)
# The renderer includes <epoxy/gl.h>; the web's stand-in header maps it to GLES 3.
squadsurge_web_target(PkgConfig::EPOXY INCLUDES ${CMAKE_SOURCE_DIR}/engine/render/web)
squadsurge_web_target(PkgConfig::BULLET LIBS BulletDynamics BulletCollision LinearMath
  INCLUDES ${SQUADSURGE_WEB_DEPS}/include/bullet)

# Every object shares memory with the worker threads (see docs/web.md); the code catches
# exceptions (bad data is refused, never a crash), which Emscripten leaves off by default.
add_compile_options(-pthread -fexceptions)
# <coroutine> for Emscripten's libc++ (engine/core/web/coroutine).
add_compile_options(-isystem ${CMAKE_SOURCE_DIR}/engine/core/web -Wno-deprecated-experimental-coroutine)
add_link_options(-pthread -fexceptions)
