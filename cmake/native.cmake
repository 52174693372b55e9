# Native tree: core + native platform, unit tests, tools, benchmarks.
find_package(GTest REQUIRED)
find_package(ZLIB REQUIRED)
find_package(Threads REQUIRED)
# The seam's cryptography (SASL) is libcrypto natively, CNG on Windows.
find_package(OpenSSL REQUIRED COMPONENTS Crypto)

file(GLOB NATIVE_PLATFORM CONFIGURE_DEPENDS src/platform/native/*.cpp)
# The in-memory doubles of the seam live with the tests; benchmarks and fuzzers use them too.
file(GLOB TEST_DOUBLES CONFIGURE_DEPENDS tests/doubles/*.cpp)
add_library(selkplatform STATIC ${NATIVE_PLATFORM} ${GEN}/builtin_resources.cpp)
add_dependencies(selkplatform resources)
target_link_libraries(selkplatform PUBLIC selkcore OpenSSL::Crypto)
# The core calls platform(), which this library defines: the two link as a cycle.
target_link_libraries(selkcore INTERFACE selkplatform)
target_compile_options(selkplatform PRIVATE ${SELK_WARNINGS})
add_library(selkdoubles STATIC ${TEST_DOUBLES})
target_include_directories(selkdoubles PUBLIC tests)
target_link_libraries(selkdoubles PUBLIC selkplatform)
target_compile_options(selkdoubles PRIVATE ${SELK_WARNINGS})

# Shared test helpers (tests/unit/support/*.cpp), then one executable per test file.
file(GLOB TEST_SUPPORT CONFIGURE_DEPENDS tests/unit/support/*.cpp)
add_library(selktestsupport STATIC ${TEST_SUPPORT})
target_include_directories(selktestsupport PUBLIC tests/unit)
target_link_libraries(selktestsupport PUBLIC selkdoubles GTest::gtest GTest::gmock ZLIB::ZLIB Threads::Threads)
target_compile_options(selktestsupport PRIVATE ${SELK_WARNINGS})

file(GLOB UNIT_TESTS CONFIGURE_DEPENDS tests/unit/*_test.cpp)
foreach(src ${UNIT_TESTS})
  get_filename_component(name ${src} NAME_WE)
  add_executable(${name} ${src})
  target_link_libraries(${name} PRIVATE selktestsupport GTest::gtest_main)
  target_compile_options(${name} PRIVATE ${SELK_WARNINGS})
  add_test(NAME unit.${name} COMMAND ${name} --gtest_brief=1
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(unit.${name} PROPERTIES LABELS unit TIMEOUT 300)
endforeach()

# Build-time tools (tools/*.cpp, each its own program).
file(GLOB TOOL_SOURCES CONFIGURE_DEPENDS tools/*.cpp)
foreach(src ${TOOL_SOURCES})
  get_filename_component(name ${src} NAME_WE)
  add_executable(${name} ${src})
  target_link_libraries(${name} PRIVATE selkplatform)
  target_compile_options(${name} PRIVATE ${SELK_WARNINGS})
endforeach()

# Benchmarks (bench/*.cpp) are built but never run by the tests.
find_package(benchmark QUIET)
file(GLOB BENCH_SOURCES CONFIGURE_DEPENDS bench/*_bench.cpp)
if(benchmark_FOUND)
  foreach(src ${BENCH_SOURCES})
    get_filename_component(name ${src} NAME_WE)
    add_executable(${name} ${src})
    target_link_libraries(${name} PRIVATE selktestsupport benchmark::benchmark benchmark::benchmark_main)
    target_compile_options(${name} PRIVATE ${SELK_WARNINGS})
  endforeach()
  # The inflate benchmark sets our decoder beside libdeflate when it is installed.
  find_library(LIBDEFLATE_LIBRARY deflate)
  find_path(LIBDEFLATE_INCLUDE libdeflate.h)
  if(TARGET inflate_bench AND LIBDEFLATE_LIBRARY AND LIBDEFLATE_INCLUDE)
    target_include_directories(inflate_bench PRIVATE ${LIBDEFLATE_INCLUDE})
    target_link_libraries(inflate_bench PRIVATE ${LIBDEFLATE_LIBRARY})
    target_compile_definitions(inflate_bench PRIVATE SELK_HAVE_LIBDEFLATE=1)
  endif()
endif()

# The other trees' tests join this tree's run, so one ctest call gives one summary.
file(WRITE ${CMAKE_BINARY_DIR}/other_trees.cmake
  "include(\"${CMAKE_SOURCE_DIR}/build/win/CTestTestfile.cmake\" OPTIONAL)\ninclude(\"${CMAKE_SOURCE_DIR}/build/fuzz/CTestTestfile.cmake\" OPTIONAL)\n")
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${CMAKE_BINARY_DIR}/other_trees.cmake)

# Both skins open as ZIP archives behind their prefix, pass unzip -t, and every
# bitmap their layout.cfg names is there at its size (ImageMagick's identify).
add_test(NAME unit.skins_check
         COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/unit/skins_check.py ${SKIN_FILES})
set_tests_properties(unit.skins_check PROPERTIES LABELS unit TIMEOUT 300)

# No include runs from a folder to one above it (tests/unit/floors_check.py says which may).
add_test(NAME unit.floors_check
         COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/unit/floors_check.py)
set_tests_properties(unit.floors_check PROPERTIES LABELS unit TIMEOUT 60)

# The names generator refuses a name given twice or not in the code's form, and
# leaves its header untouched when only a text changed.
add_test(NAME unit.string_names_check
         COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/unit/string_names_check.py)
set_tests_properties(unit.string_names_check PROPERTIES LABELS unit TIMEOUT 60)
