# Fuzz tree (clang, libFuzzer + ASan + UBSan). Each fuzz/*_fuzz.cpp is a target;
# its test runs it for a bounded time on its seed corpus (fuzz/corpus/<name>/).
set(FUZZ_FLAGS -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -g -O1)
set(SAN_FLAGS -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -g -O1)
target_compile_options(selkcore PRIVATE ${SAN_FLAGS})
file(GLOB NATIVE_PLATFORM CONFIGURE_DEPENDS src/platform/native/*.cpp)
# The in-memory doubles of the seam live with the tests; benchmarks and fuzzers use them too.
file(GLOB TEST_DOUBLES CONFIGURE_DEPENDS tests/doubles/*.cpp)
add_library(selkplatform STATIC ${NATIVE_PLATFORM} ${GEN}/builtin_resources.cpp)
add_dependencies(selkplatform resources)
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
target_link_libraries(selkplatform PUBLIC selkcore OpenSSL::Crypto)
# The core calls platform(), which this library defines: the two link as a cycle.
target_link_libraries(selkcore INTERFACE selkplatform)
target_compile_options(selkplatform PRIVATE ${SAN_FLAGS} ${SELK_WARNINGS})
add_library(selkdoubles STATIC ${TEST_DOUBLES})
target_include_directories(selkdoubles PUBLIC tests)
target_link_libraries(selkdoubles PUBLIC selkplatform)
target_compile_options(selkdoubles PRIVATE ${SAN_FLAGS} ${SELK_WARNINGS})

# How long each fuzz target runs in the tests: the one place it is set
# (scripts/test passes SELK_FUZZ_SECONDS from the environment when given).
set(SELK_FUZZ_SECONDS 60 CACHE STRING "Seconds each fuzz target runs in the tests")
# Our two skins, freshly drawn, seed the archive fuzzer beside its committed corpus.
set(SKIN_SEEDS ${CMAKE_BINARY_DIR}/skin-seeds)
add_custom_command(
  OUTPUT ${SKIN_SEEDS}/stamp
  COMMAND ${CMAKE_COMMAND} -E make_directory ${SKIN_SEEDS}
  COMMAND ${CMAKE_COMMAND} -E copy ${SKIN_FILES} ${SKIN_SEEDS}
  COMMAND ${CMAKE_COMMAND} -E touch ${SKIN_SEEDS}/stamp
  DEPENDS ${SKIN_FILES})
add_custom_target(skin_seeds ALL DEPENDS ${SKIN_SEEDS}/stamp)
add_dependencies(skin_seeds skins)

cmake_host_system_information(RESULT SELK_HOST_CORES QUERY NUMBER_OF_LOGICAL_CORES)
file(GLOB FUZZ_SOURCES CONFIGURE_DEPENDS fuzz/*_fuzz.cpp)
foreach(src ${FUZZ_SOURCES})
  get_filename_component(name ${src} NAME_WE)
  add_executable(${name} ${src})
  target_compile_options(${name} PRIVATE ${FUZZ_FLAGS} ${SELK_WARNINGS})
  target_link_options(${name} PRIVATE ${FUZZ_FLAGS})
  target_link_libraries(${name} PRIVATE selkdoubles)
  set(work ${CMAKE_BINARY_DIR}/runs/${name})
  file(MAKE_DIRECTORY ${work}/corpus)
  set(extra_seeds)
  if(name MATCHES "^skin_archive")
    set(extra_seeds ${SKIN_SEEDS})
  endif()
  add_test(NAME fuzz.${name}
           COMMAND ${name} -max_total_time=${SELK_FUZZ_SECONDS} -timeout=10 -rss_limit_mb=2048
                   -artifact_prefix=${work}/ ${work}/corpus ${CMAKE_SOURCE_DIR}/fuzz/corpus/${name}
                   ${extra_seeds})
  set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz TIMEOUT 900)
  # Each fuzzer takes a whole core for its minute; on a small machine they run
  # alone, so the window tests beside them are not starved.
  if(SELK_HOST_CORES LESS 4)
    set_tests_properties(fuzz.${name} PROPERTIES RUN_SERIAL TRUE)
  endif()
endforeach()
