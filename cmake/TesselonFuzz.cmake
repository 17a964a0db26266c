# tesselon_add_fuzz_target(NAME <name> SOURCES <files...> CORPUS <folder>)
#
# Builds one libFuzzer target (only with TESSELON_FUZZ) and registers two
# CTest cases, both labelled "fuzz" (skip them with `ctest -LE fuzz`):
#   <name>.corpus  runs every input of the checked-in seed corpus once;
#   <name>.fuzz    fuzzes from that corpus for TESSELON_FUZZ_SECONDS.
# Inputs found while fuzzing go to fuzz/<name>/corpus in the build tree, and
# an input that crashes or leaks is kept in fuzz/<name>/artifacts.
set(TESSELON_FUZZ_SECONDS 20 CACHE STRING
    "Seconds each fuzz target fuzzes in its <name>.fuzz test")

function(tesselon_add_fuzz_target)
  cmake_parse_arguments(F "" "NAME;CORPUS" "SOURCES" ${ARGN})
  if(NOT TESSELON_FUZZ)
    return()
  endif()
  if(NOT IS_DIRECTORY ${F_CORPUS})
    message(FATAL_ERROR "${F_NAME}: no seed corpus at ${F_CORPUS}")
  endif()
  add_executable(${F_NAME} ${F_SOURCES})
  target_link_libraries(${F_NAME} PRIVATE tesselon_all)
  target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer)

  set(runner ${PROJECT_SOURCE_DIR}/tests/run_fuzz_target.sh)
  set(work ${PROJECT_BINARY_DIR}/fuzz/${F_NAME})
  add_test(NAME ${F_NAME}.corpus
    COMMAND sh ${runner} replay $<TARGET_FILE:${F_NAME}> ${F_CORPUS} ${work})
  add_test(NAME ${F_NAME}.fuzz
    COMMAND sh ${runner} fuzz $<TARGET_FILE:${F_NAME}> ${F_CORPUS} ${work}
      ${TESSELON_FUZZ_SECONDS})
  set_tests_properties(${F_NAME}.corpus ${F_NAME}.fuzz PROPERTIES LABELS fuzz)
  # The seeds first: a seed that fails is the clearer report.
  set_tests_properties(${F_NAME}.fuzz PROPERTIES DEPENDS ${F_NAME}.corpus)
endfunction()
