# Precompiled headers: the standard and library headers that most translation units include are
# parsed once per build instead of once per file (cmake/pch/). Each header serves a group of targets
# built with the same flags: the first target that asks for it compiles it, the others reuse it.
#   Common.h  the engine (the executables and tools of one file each would only pay for it, and
#             GCC refuses a header made with the engine's private definitions anyway)
#   Json.h    the framework, the game and the app library, most of whose files read JSON
#   Tests.h   the test executables
# The fuzzers' project (tests/fuzz) uses Json.h for all of its targets.
# nlohmann/json is kept out of Common.h and Tests.h: including it costs most files that never use it
# nearly a second of template instantiation, precompiled or not.
option(SQUADSURGE_PCH "Precompile the common headers in cmake/pch/" ON)

# ccache caches compilations that use a precompiled header only when told that the header's
# macros, time macros and the freshly written .gch file may be trusted.
if(SQUADSURGE_PCH AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  set(sloppiness pch_defines,time_macros,include_file_mtime,include_file_ctime)
  if(DEFINED ENV{CCACHE_SLOPPINESS})
    string(PREPEND sloppiness "$ENV{CCACHE_SLOPPINESS},")
  endif()
  set(CMAKE_CXX_COMPILER_LAUNCHER
      ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=${sloppiness} ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

# A reused header whose flags do not match would be parsed as text without a word: say so.
if(SQUADSURGE_PCH)
  add_compile_options(-Winvalid-pch)
  # Clang stamps the .pch with the time it was made, which ccache cannot cache.
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
  endif()
endif()

#   squadsurge_precompiled_header(TARGET HEADER)   HEADER: a file name in cmake/pch/
function(squadsurge_precompiled_header target header)
  if(NOT SQUADSURGE_PCH)
    return()
  endif()
  get_property(owner GLOBAL PROPERTY squadsurge_pch_${header})
  if(owner)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  else()
    target_precompile_headers(${target} PRIVATE ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/pch/${header})
    set_property(GLOBAL PROPERTY squadsurge_pch_${header} ${target})
  endif()
endfunction()
