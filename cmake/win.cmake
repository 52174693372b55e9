# Windows tree (MinGW): Selk.exe, the Win32 tests and the end-to-end tests,
# all run by CTest through Wine (CMAKE_CROSSCOMPILING_EMULATOR).
enable_language(RC)
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
# Each function and datum in a section of its own, so that the link keeps only
# what is reached (--gc-sections below): the program stays small.
add_compile_options(-ffunction-sections -fdata-sections)
include(cmake/size.cmake)
set(WIN_LIBS ws2_32 wsock32 comctl32 comdlg32 gdi32 user32 shell32 advapi32 winmm crypt32 secur32 ncrypt bcrypt wintrust ole32 uuid
             usp10 oleacc oleaut32 version)
include(cmake/delay_load.cmake)
selk_delay_load(WIN_LIBS secur32 crypt32 ncrypt wintrust ws2_32 oleacc oleaut32 winmm shell32 comctl32 ole32 version)

file(GLOB WIN_PLATFORM CONFIGURE_DEPENDS src/platform/win32/*.cpp)
file(GLOB_RECURSE SHELL_SOURCES CONFIGURE_DEPENDS src/app/*.cpp src/ui/*.cpp src/update/win32/*.cpp)
list(REMOVE_ITEM SHELL_SOURCES ${CMAKE_SOURCE_DIR}/src/app/main.cpp ${CMAKE_SOURCE_DIR}/src/app/terminate_handler.cpp)
add_library(selkplatform STATIC ${WIN_PLATFORM})
target_link_libraries(selkplatform PUBLIC selkcore ${WIN_LIBS})
target_compile_options(selkplatform PRIVATE ${SELK_WARNINGS})
# The core calls platform(), which this library defines: the two link as a cycle.
target_link_libraries(selkcore INTERFACE selkplatform)
add_library(selkshell STATIC ${SHELL_SOURCES})
target_link_libraries(selkshell PUBLIC selkcore selkplatform ${WIN_LIBS})
target_compile_options(selkshell PRIVATE ${SELK_WARNINGS})
# The updater's pinned publisher (generated/update_publisher.h).
include(cmake/update_publisher.cmake)
target_include_directories(selkshell PRIVATE ${GEN})
add_dependencies(selkshell update_publisher)

set(RC_DEPS ${GEN}/strings.rc ${GEN}/builtin_resources.cpp ${DEFAULTS_SRC})
file(GLOB RES_FILES CONFIGURE_DEPENDS res/*)
list(APPEND RC_DEPS ${RES_FILES})
# The skins are drawn before the resource script is compiled (it embeds the
# built-in one as RCDATA 4610); Selk.osk and Selk Dark.osk land beside Selk.exe.
list(APPEND RC_DEPS ${SKIN_FILES} ${SHIPPED_SKINS})
set_source_files_properties(res/selk.rc PROPERTIES OBJECT_DEPENDS "${RC_DEPS}")
set(CMAKE_RC_FLAGS "${CMAKE_RC_FLAGS} --codepage=65001")

set(STATIC_LINK -static -static-libgcc -static-libstdc++)
# The terminate handler is linked as an object of its own: it must come before the
# standard library's, which a library member would not.
add_executable(Selk WIN32 src/app/main.cpp src/app/terminate_handler.cpp res/selk.rc)
add_dependencies(Selk resources)
target_include_directories(Selk PRIVATE ${GEN} res)
target_link_libraries(Selk PRIVATE selkshell)
target_link_options(Selk PRIVATE -municode ${STATIC_LINK} -Wl,--gc-sections)
target_compile_options(Selk PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:${SELK_WARNINGS}>")

# GoogleTest built for Windows from Debian's sources.
set(GT /usr/src/googletest)
add_library(gtest_win STATIC ${GT}/googletest/src/gtest-all.cc ${GT}/googlemock/src/gmock-all.cc)
target_include_directories(gtest_win PUBLIC ${GT}/googletest/include ${GT}/googlemock/include
                           PRIVATE ${GT}/googletest ${GT}/googlemock)

# The Win32 tests link the same resource script, so loadString and RCDATA work there too.
add_library(selkres OBJECT res/selk.rc)
add_dependencies(selkres resources)
target_include_directories(selkres PRIVATE ${GEN} res)

# The helpers the Win32 tests share (every tests/win/*.cpp that is not a test:
# the message recorder, the main-window fixture) are one library.
file(GLOB WIN_TESTS CONFIGURE_DEPENDS tests/win/*_test.cpp)
file(GLOB WIN_TEST_SUPPORT CONFIGURE_DEPENDS tests/win/*.cpp)
list(REMOVE_ITEM WIN_TEST_SUPPORT ${WIN_TESTS})
add_library(selkwintestsupport STATIC ${WIN_TEST_SUPPORT})
target_include_directories(selkwintestsupport PUBLIC tests/win)
target_link_libraries(selkwintestsupport PUBLIC selkshell gtest_win)
target_compile_options(selkwintestsupport PRIVATE ${SELK_WARNINGS})

# Win32 and end-to-end tests run on a desktop each: a display and Wine prefix that
# one test holds at a time, since the foreground window, the focus and the global
# hot keys are the desktop's. scripts/test makes several (CTest hands them out as
# the resource "desktop"); without them every such test takes turns on the one
# display and prefix exported (the native and fuzz tests still run beside them).
set(ON_DESKTOP ${CMAKE_SOURCE_DIR}/scripts/lib/on-desktop)
foreach(src ${WIN_TESTS})
  get_filename_component(name ${src} NAME_WE)
  add_executable(${name} ${src} ${GT}/googletest/src/gtest_main.cc $<TARGET_OBJECTS:selkres>)
  target_link_libraries(${name} PRIVATE selkwintestsupport selkshell gtest_win)
  target_link_options(${name} PRIVATE ${STATIC_LINK})
  # The tests fill the system's structures the system's way ({sizeof x, flags}, the
  # rest zero) and name only the host callbacks a case needs.
  set_source_files_properties(${src} PROPERTIES COMPILE_OPTIONS "${SELK_WARNINGS};-Wno-missing-field-initializers")
  add_test(NAME win.${name} COMMAND ${ON_DESKTOP} ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:${name}> --gtest_brief=1)
  set_tests_properties(win.${name} PROPERTIES LABELS win TIMEOUT 300 RESOURCE_GROUPS desktop:1)
endforeach()

# The layouts once more at 144 and 192 DPI (and at 96 with the DPI checked), in a
# Wine prefix of their own (one for every DPI, taken in turn) whose screen has it.
if(TARGET ui_dpi_layout_test)
  foreach(dpi 96 144 192)
    add_test(NAME win.ui_dpi_layout_test_${dpi}
             COMMAND ${ON_DESKTOP} ${CMAKE_SOURCE_DIR}/tests/win/at_dpi.sh ${dpi} ${CMAKE_BINARY_DIR}/dpi-prefix
                     ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:ui_dpi_layout_test> --gtest_brief=1)
    set_tests_properties(win.ui_dpi_layout_test_${dpi} PROPERTIES LABELS win TIMEOUT 300 RESOURCE_GROUPS desktop:1)
  endforeach()
endif()

include(cmake/update_tests.cmake)
# GCC 12 reads MinGW's inline NtCurrentTeb (a gs-relative load) as an access out of
# a zero-length array once it is inlined into this test.
set_property(SOURCE tests/win/app_switch_theme_test.cpp APPEND PROPERTY COMPILE_OPTIONS -Wno-array-bounds)

# Dates and times once more under a Russian locale: Wine takes the user's locale
# from the process's (scripts/setup generates ru_RU.UTF-8).
if(TARGET platform_win32_date_time_text_test)
  add_test(NAME win.platform_win32_date_time_text_test_ru
           COMMAND ${ON_DESKTOP} ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:platform_win32_date_time_text_test> --gtest_brief=1)
  set_tests_properties(win.platform_win32_date_time_text_test_ru PROPERTIES LABELS win TIMEOUT 300
                       RESOURCE_GROUPS desktop:1 ENVIRONMENT "LC_ALL=ru_RU.UTF-8;SELK_EXPECT_LOCALE=ru-RU")
endif()

# The Win32 test of client certificates opens PKCS #12 files that openssl makes
# before it runs (the system's own export is missing under Wine).
if(TARGET platform_win32_client_certificate_test)
  set(CLIENT_CERTIFICATE_DIR ${CMAKE_BINARY_DIR}/client-certificate-files)
  add_test(NAME win.client_certificate_files
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/win/client_certificate_files.py
                   --out ${CLIENT_CERTIFICATE_DIR})
  set_tests_properties(win.client_certificate_files PROPERTIES LABELS win TIMEOUT 120
                       FIXTURES_SETUP client_certificate_files)
  target_compile_definitions(platform_win32_client_certificate_test
                             PRIVATE SELK_CLIENT_CERTIFICATE_DIR="Z:${CLIENT_CERTIFICATE_DIR}")
  set_tests_properties(win.platform_win32_client_certificate_test PROPERTIES
                       FIXTURES_REQUIRED client_certificate_files)
endif()

# A small console program the end-to-end tests use to find, read and close windows.
file(GLOB PROBE_SOURCES CONFIGURE_DEPENDS tests/e2e/probe/*.cpp)
if(PROBE_SOURCES)
  add_executable(selkprobe ${PROBE_SOURCES})
  # Only the program's message numbers; the probe links none of the program.
  target_include_directories(selkprobe PRIVATE src)
  target_link_libraries(selkprobe PRIVATE user32 gdi32 crypt32)
  target_link_options(selkprobe PRIVATE -municode ${STATIC_LINK})
  target_compile_options(selkprobe PRIVATE ${SELK_WARNINGS})
endif()

file(GLOB E2E_TESTS CONFIGURE_DEPENDS tests/e2e/test_*.py)
# It sets the screen's DPI of its prefix: it runs in one of its own (below).
list(REMOVE_ITEM E2E_TESTS ${CMAKE_SOURCE_DIR}/tests/e2e/test_client_scale.py)
foreach(src ${E2E_TESTS})
  get_filename_component(name ${src} NAME_WE)
  add_test(NAME e2e.${name}
           COMMAND ${ON_DESKTOP} ${Python3_EXECUTABLE} ${src} --exe $<TARGET_FILE:Selk>
                   --probe $<TARGET_FILE_DIR:Selk>/selkprobe.exe --work ${CMAKE_BINARY_DIR}/e2e/${name})
  set_tests_properties(e2e.${name} PROPERTIES LABELS e2e TIMEOUT 600 RESOURCE_GROUPS desktop:1)
endforeach()

add_test(NAME e2e.test_client_scale
         COMMAND ${ON_DESKTOP} ${CMAKE_SOURCE_DIR}/tests/win/at_dpi.sh 96 ${CMAKE_BINARY_DIR}/dpi-prefix
                 ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/e2e/test_client_scale.py --exe $<TARGET_FILE:Selk>
                 --probe $<TARGET_FILE_DIR:Selk>/selkprobe.exe --work ${CMAKE_BINARY_DIR}/e2e/test_client_scale)
set_tests_properties(e2e.test_client_scale PROPERTIES LABELS e2e TIMEOUT 600 RESOURCE_GROUPS desktop:1)

# Benchmarks of the Win32 shell (bench/win/*_bench.cpp): built, never run by the tests.
file(GLOB WIN_BENCH_SOURCES CONFIGURE_DEPENDS bench/win/*_bench.cpp)
foreach(src ${WIN_BENCH_SOURCES})
  get_filename_component(name ${src} NAME_WE)
  add_executable(${name} ${src} $<TARGET_OBJECTS:selkres>)
  target_link_libraries(${name} PRIVATE selkshell)
  target_link_options(${name} PRIVATE ${STATIC_LINK})
  target_compile_options(${name} PRIVATE ${SELK_WARNINGS})
endforeach()
