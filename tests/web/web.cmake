# Browser tests of the web build (scripts/web.sh --no-serve builds it into build-web/): Debian's
# Chromium, headless, driven by playwright-core (npm ci in tests/web). Each reports itself skipped
# (77) when the page or the tools are missing.
find_program(SQUADSURGE_NODE node)
foreach(scenario IN ITEMS first-start japanese autoplay screenshot page-errors)
  set(extra)
  if(scenario STREQUAL "autoplay")
    set(extra $<TARGET_FILE:squadsurge>)
  elseif(scenario STREQUAL "screenshot")
    set(extra ${CMAKE_BINARY_DIR}/web-screenshot.png)
  endif()
  if(SQUADSURGE_NODE)
    add_test(NAME web_${scenario} COMMAND ${SQUADSURGE_NODE} ${CMAKE_CURRENT_LIST_DIR}/scenarios.mjs ${scenario} ${extra})
  else()
    add_test(NAME web_${scenario} COMMAND sh -c "echo 'skipped: node not installed'; exit 77")
  endif()
  # One browser each is plenty on a shared machine; software WebGL is slow. They run one after
  # another, so they start early (COST) rather than last.
  set_tests_properties(web_${scenario} PROPERTIES LABELS web TIMEOUT 600 SKIP_RETURN_CODE 77 COST 100
    RESOURCE_LOCK web_browser ENVIRONMENT "SQUADSURGE_WEB_DIR=${CMAKE_SOURCE_DIR}/build-web")
endforeach()
