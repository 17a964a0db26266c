# Whole-program measurements driven by bench/perf.py: the real game in the
# real loop with its updates and renders timed, a bare GLFW program as the
# CPU reference, and the per-screen update and render costs.
add_executable(game_loop_timing ${CMAKE_CURRENT_LIST_DIR}/game_loop_timing.cpp)
target_link_libraries(game_loop_timing PRIVATE tesselon_all PkgConfig::GLFW3)

add_executable(bare_glfw ${CMAKE_CURRENT_LIST_DIR}/bare_glfw.cpp)
target_link_libraries(bare_glfw PRIVATE PkgConfig::GLFW3 OpenGL::GL)

tesselon_add_bench(bench_screens ${CMAKE_CURRENT_LIST_DIR}/screen_bench.cpp
                  ${CMAKE_CURRENT_LIST_DIR}/alloc_counter.cpp
                  ${CMAKE_CURRENT_LIST_DIR}/game_session.cpp)
target_link_libraries(bench_screens PRIVATE PkgConfig::GLFW3)
target_compile_definitions(bench_screens PRIVATE TESSELON_BINARY_DIR="${PROJECT_BINARY_DIR}")
add_dependencies(bench_screens tesselon_assets)
add_dependencies(game_loop_timing tesselon_assets)

# What a shown frame costs on this display, drawn or not: the floor under
# the game's partial frames.
find_package(X11 REQUIRED)
add_executable(present_cost ${CMAKE_CURRENT_LIST_DIR}/present_cost.cpp)
target_link_libraries(present_cost PRIVATE PkgConfig::GLFW3 OpenGL::GL OpenGL::GLX X11::X11)
