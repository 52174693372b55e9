# The updater's Win32 tests check and start programs signed at test time: a
# fixture (tests/win/update_signing_files.py) makes the keys and signs a small
# stand-in program with them, and with the test publisher this tree pins, before
# the tests run. A tree that pins another publisher cannot sign for itself, and
# these tests are left out there.
add_executable(update_stand_in WIN32 tests/win/update_stand_in/stand_in.cpp tests/win/update_stand_in/stand_in.rc)
target_link_options(update_stand_in PRIVATE -municode ${STATIC_LINK})
target_compile_options(update_stand_in PRIVATE ${SELK_WARNINGS})

set(UPDATE_SIGNING_DIR ${CMAKE_BINARY_DIR}/update-signing)
set(UPDATE_SIGNED_TESTS update_signature_test update_dialog_test)
if(NOT SELK_PUBLISHER_CERT AND SELK_TEST_PUBLISHER)
  add_test(NAME win.update_signing_files
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/win/update_signing_files.py
                   --out ${UPDATE_SIGNING_DIR} --stand-in $<TARGET_FILE:update_stand_in>
                   --build-publisher ${TEST_PUBLISHER_DIR})
  set_tests_properties(win.update_signing_files PROPERTIES LABELS win TIMEOUT 300 FIXTURES_SETUP update_signing)
endif()
foreach(name ${UPDATE_SIGNED_TESTS})
  if(NOT TARGET ${name})
    continue()
  endif()
  # Wine's Z: drive is the Unix root.
  target_compile_definitions(${name} PRIVATE SELK_UPDATE_SIGNING_DIR="Z:${UPDATE_SIGNING_DIR}")
  if(NOT SELK_PUBLISHER_CERT AND SELK_TEST_PUBLISHER)
    set_tests_properties(win.${name} PROPERTIES FIXTURES_REQUIRED update_signing)
  else()
    set_tests_properties(win.${name} PROPERTIES DISABLED TRUE)
  endif()
endforeach()

# The version resource is read from the built program itself.
if(TARGET update_program_version_test)
  target_compile_definitions(update_program_version_test PRIVATE SELK_PROGRAM_FILE="Z:$<TARGET_FILE:Selk>")
  target_link_libraries(update_program_version_test PRIVATE version)
  add_dependencies(update_program_version_test Selk)
endif()
