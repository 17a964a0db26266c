# Key press to changed pixels, driven by bench/latency.py: an X11 tool that
# presses keys through XTest and watches the window with DAMAGE, and the
# plain 60 Hz GLFW loop it is compared with. Built only where the X
# extension libraries are installed.
pkg_check_modules(LATENCY_X11 QUIET IMPORTED_TARGET x11 xtst xdamage xext xfixes)
if(NOT LATENCY_X11_FOUND)
  message(STATUS "libXtst or libXdamage not found: key latency tools skipped")
  return()
endif()

add_executable(key_latency ${CMAKE_CURRENT_LIST_DIR}/key_latency.cpp)
target_link_libraries(key_latency PRIVATE PkgConfig::LATENCY_X11)

add_executable(latency_reference ${CMAKE_CURRENT_LIST_DIR}/latency_reference.cpp)
target_link_libraries(latency_reference PRIVATE PkgConfig::GLFW3 OpenGL::GL)
