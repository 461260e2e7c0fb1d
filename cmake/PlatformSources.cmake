# Platform sides of the engine live in files named for their platform: Name.cpp is the desktop's,
# NameWeb.cpp the browser's. A build keeps one of each pair and drops the other.
function(squadsurge_platform_sources list_var)
  set(kept)
  foreach(file ${${list_var}})
    get_filename_component(stem ${file} NAME_WE)
    get_filename_component(dir ${file} DIRECTORY)
    if(stem MATCHES "Web$")
      if(EMSCRIPTEN)
        list(APPEND kept ${file})
      endif()
    elseif(EMSCRIPTEN AND EXISTS ${dir}/${stem}Web.cpp)
      # the browser's side replaces this one
    else()
      list(APPEND kept ${file})
    endif()
  endforeach()
  set(${list_var} ${kept} PARENT_SCOPE)
endfunction()
