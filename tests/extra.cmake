# Tests beyond the unit folders. The render test draws real frames, so it needs a display: ctest
# runs it under Xvfb with Mesa's software GL, or reports it skipped when Xvfb is missing.
add_executable(test_render ${CMAKE_CURRENT_SOURCE_DIR}/render/RenderSceneTest.cpp)
target_include_directories(test_render PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(test_render PRIVATE squadsurge_test_main engine GTest::gtest)
squadsurge_precompiled_header(test_render Tests.h)
set(render_output ${CMAKE_BINARY_DIR}/render_output)
target_compile_definitions(test_render PRIVATE SQUADSURGE_RENDER_OUTPUT="${render_output}")

# Screenshot runs of the game itself.
add_executable(test_screenshot_runs ${CMAKE_CURRENT_SOURCE_DIR}/render/ScreenshotRunTest.cpp)
target_link_libraries(test_screenshot_runs PRIVATE squadsurge_test_main engine GTest::gtest)
squadsurge_precompiled_header(test_screenshot_runs Tests.h)
target_include_directories(test_screenshot_runs PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_definitions(test_screenshot_runs PRIVATE SQUADSURGE_BINARY_DIR="${CMAKE_BINARY_DIR}")
add_dependencies(test_screenshot_runs squadsurge)

find_program(SQUADSURGE_XVFB_RUN xvfb-run)
if(SQUADSURGE_XVFB_RUN)
  add_test(NAME render
           COMMAND ${SQUADSURGE_XVFB_RUN} -a -s "-screen 0 1080x1920x24" $<TARGET_FILE:test_render>)
  # Mesa's drivers keep a few allocations for the life of the process; LeakSanitizer is told
  # about those (and only those) in lsan.supp.
  set_tests_properties(render PROPERTIES
    LABELS render
    TIMEOUT 300
    ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1;LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/render/lsan.supp:print_suppressions=0")
  add_test(NAME screenshot_runs
           COMMAND ${SQUADSURGE_XVFB_RUN} -a -s "-screen 0 1080x1920x24" $<TARGET_FILE:test_screenshot_runs>)
  add_test(NAME goldens
           COMMAND ${SQUADSURGE_XVFB_RUN} -a -s "-screen 0 1080x1920x24"
                   bash ${CMAKE_SOURCE_DIR}/scripts/goldens.sh --build ${CMAKE_BINARY_DIR} --out ${CMAKE_BINARY_DIR}/goldens)
  # GOLDENS_BUILT: the suite's build made the executables; the script must not rebuild under
  # the tests that run them.
  set_tests_properties(screenshot_runs goldens PROPERTIES
    LABELS render
    COST 100
    TIMEOUT 600
    ENVIRONMENT "GOLDENS_BUILT=1;LIBGL_ALWAYS_SOFTWARE=1;LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/render/lsan.supp:print_suppressions=0")
else()
  foreach(name render screenshot_runs goldens)
    add_test(NAME ${name} COMMAND sh -c "echo 'skipped: xvfb-run not installed'; exit 77")
    set_tests_properties(${name} PROPERTIES LABELS render SKIP_RETURN_CODE 77)
  endforeach()
endif()

# The level design kit: the content check over the shipped assets, and the map report's tool
# (its figures, and a run end to end on a small map without the overview picture).
add_test(NAME content_check COMMAND $<TARGET_FILE:squadsurge> --check-content)
set_tests_properties(content_check PROPERTIES LABELS unit)
find_program(SQUADSURGE_DEBIAN_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(SQUADSURGE_DEBIAN_PYTHON)
  add_test(NAME map_report
           COMMAND ${SQUADSURGE_DEBIAN_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/tools/map_report_test.py)
  set_tests_properties(map_report PROPERTIES
    LABELS unit
    COST 100
    TIMEOUT 300
    ENVIRONMENT "SQUADSURGE_GAME=$<TARGET_FILE:squadsurge>;SQUADSURGE_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endif()

# The tests of tests/app/run start the built game executable.
if(TARGET test_app_run)
  add_dependencies(test_app_run squadsurge)
endif()
