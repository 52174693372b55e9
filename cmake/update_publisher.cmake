# The publisher whose signature the updater accepts, pinned in the program by the
# SHA-256 thumbprint of its certificate (tools/update_publisher.py writes the header
# generated/update_publisher.h). This is the one place the pin is chosen:
#   SELK_PUBLISHER_CERT  our publisher's certificate (PEM or DER, no key): a release
#                        build names it (scripts/package --publisher-cert)
#   SELK_TEST_PUBLISHER  ON (default): when no certificate is named, this tree makes a
#                        test root and publisher of its own in test-publisher/ and pins
#                        that, so the tests can sign downloads; a release build turns it off
set(SELK_PUBLISHER_CERT "" CACHE FILEPATH "Certificate of the publisher the updater accepts")
option(SELK_TEST_PUBLISHER "Pin a test publisher made for this build tree" ON)

set(PUBLISHER_HEADER ${GEN}/update_publisher.h)
set(PUBLISHER_TOOL ${CMAKE_SOURCE_DIR}/tools/update_publisher.py)
set(TEST_PUBLISHER_DIR ${CMAKE_BINARY_DIR}/test-publisher)
set(publisher_outputs ${PUBLISHER_HEADER})
set(publisher_depends ${PUBLISHER_TOOL})
if(SELK_PUBLISHER_CERT)
  set(publisher_args --cert ${SELK_PUBLISHER_CERT})
  list(APPEND publisher_depends ${SELK_PUBLISHER_CERT})
elseif(SELK_TEST_PUBLISHER)
  set(publisher_args --make-test ${TEST_PUBLISHER_DIR})
  list(APPEND publisher_outputs ${TEST_PUBLISHER_DIR}/publisher.crt ${TEST_PUBLISHER_DIR}/publisher.key)
else()
  set(publisher_args)
  message(WARNING "No publisher certificate named (SELK_PUBLISHER_CERT): "
                  "the updater of this build refuses every download")
endif()
# A change of choice rewrites this file, and the header follows it.
file(CONFIGURE OUTPUT ${GEN}/update_publisher.choice CONTENT "${publisher_args}\n")
list(APPEND publisher_depends ${GEN}/update_publisher.choice)

add_custom_command(
  OUTPUT ${publisher_outputs}
  COMMAND ${Python3_EXECUTABLE} ${PUBLISHER_TOOL} --out ${PUBLISHER_HEADER} ${publisher_args}
  DEPENDS ${publisher_depends}
  COMMENT "Pinning the update publisher")
add_custom_target(update_publisher DEPENDS ${publisher_outputs})
