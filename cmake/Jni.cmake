# Optional Java bridge. The game reaches the Android vibrator through JNI; a desktop build
# compiles that code only when a JDK's jni.h is around, and never links libjvm (the host owns
# the VM and hands it over).
#
# It changes targets made further down, so wherever the top level includes it, the work is
# deferred to the end of the top-level directory, when every target exists.
if(NOT SQUADSURGE_JNI_DEFERRED)
  set(SQUADSURGE_JNI_DEFERRED TRUE)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL include ${CMAKE_SOURCE_DIR}/cmake/Jni.cmake)
  return()
endif()

find_package(JNI QUIET OPTIONAL_COMPONENTS JVM)
if(JNI_FOUND)
  target_compile_definitions(engine PUBLIC SQUADSURGE_HAS_JNI)
  target_include_directories(engine SYSTEM PUBLIC ${JAVA_INCLUDE_PATH} ${JAVA_INCLUDE_PATH2})
  message(STATUS "Java bridge: jni.h in ${JAVA_INCLUDE_PATH}")
else()
  message(STATUS "Java bridge: no jni.h found, AndroidBridge is built unavailable")
endif()

# Java stand-ins for the Android side, for the device tests' embedded VM.
if(TARGET test_game_device)
  include(${CMAKE_SOURCE_DIR}/tests/jni/JniStubs.cmake)
endif()
