# Compiles the Java stand-ins of the Android side with javac and tells the device tests where
# they and the JDK's libjvm are. Without a JDK the tests build all the same and skip.
find_package(Java QUIET COMPONENTS Development)
target_link_libraries(test_game_device PRIVATE ${CMAKE_DL_LIBS})
if(JAVA_JVM_LIBRARY)
  target_compile_definitions(test_game_device PRIVATE SQUADSURGE_TEST_LIBJVM="${JAVA_JVM_LIBRARY}")
endif()
if(NOT Java_JAVAC_EXECUTABLE)
  message(STATUS "JNI test stubs: no javac, the device tests will skip")
  return()
endif()

file(GLOB_RECURSE jni_stub_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.java)
set(jni_stub_classes ${CMAKE_BINARY_DIR}/tests/jni/classes)
add_custom_command(
  OUTPUT ${jni_stub_classes}/stubs.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${jni_stub_classes}
  COMMAND ${Java_JAVAC_EXECUTABLE} --release 11 -Xlint:all -d ${jni_stub_classes} ${jni_stub_sources}
  COMMAND ${CMAKE_COMMAND} -E touch ${jni_stub_classes}/stubs.stamp
  DEPENDS ${jni_stub_sources}
  COMMENT "Compiling the Java stubs of the device tests"
  VERBATIM)
add_custom_target(squadsurge_jni_stubs DEPENDS ${jni_stub_classes}/stubs.stamp)
add_dependencies(test_game_device squadsurge_jni_stubs)
target_compile_definitions(test_game_device PRIVATE SQUADSURGE_TEST_JNI_CLASSES="${jni_stub_classes}")
