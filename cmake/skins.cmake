# Our three skins, drawn at build time by tools/make_skins.py (Python standard
# library only): builtin_skin.osk, the built-in skin that res/selk.rc embeds as
# RCDATA 4610, Selk.osk, the default skin, and "Selk Dark.osk", its dark
# variant; the last two are placed beside the program. Included by each tree
# that needs them.
file(GLOB SKIN_TOOLS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/make_skins.py
     ${CMAKE_SOURCE_DIR}/tools/skin_*.py)
set(SKIN_FILES ${GEN}/builtin_skin.osk ${GEN}/Selk.osk "${GEN}/Selk Dark.osk")
add_custom_command(
  OUTPUT ${SKIN_FILES}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/make_skins.py --out ${GEN}
  DEPENDS ${SKIN_TOOLS}
  COMMENT "Drawing the built-in skin, Selk.osk and Selk Dark.osk")
set(SHIPPED_SKINS ${CMAKE_BINARY_DIR}/Selk.osk "${CMAKE_BINARY_DIR}/Selk Dark.osk")
add_custom_command(
  OUTPUT ${SHIPPED_SKINS}
  COMMAND ${CMAKE_COMMAND} -E copy ${GEN}/Selk.osk ${CMAKE_BINARY_DIR}/Selk.osk
  COMMAND ${CMAKE_COMMAND} -E copy "${GEN}/Selk Dark.osk" "${CMAKE_BINARY_DIR}/Selk Dark.osk"
  DEPENDS ${GEN}/Selk.osk "${GEN}/Selk Dark.osk")
add_custom_target(skins ALL DEPENDS ${SKIN_FILES} ${SHIPPED_SKINS})

# PNG previews of every element and a put-together main window and dialog, for
# people to look at: <tree>/skin-previews/ (drawn in the native tree whenever a
# skin changes; elsewhere on request with --target skin_previews).
set(SKIN_PREVIEWS ${CMAKE_BINARY_DIR}/skin-previews)
add_custom_command(
  OUTPUT ${SKIN_PREVIEWS}/stamp
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/skin_previews.py
          --out ${SKIN_PREVIEWS} ${SKIN_FILES}
  COMMAND ${CMAKE_COMMAND} -E touch ${SKIN_PREVIEWS}/stamp
  DEPENDS ${SKIN_FILES} ${SKIN_TOOLS}
  COMMENT "Skin previews in ${SKIN_PREVIEWS}")
if(CMAKE_CROSSCOMPILING OR SELK_FUZZ)
  add_custom_target(skin_previews DEPENDS ${SKIN_PREVIEWS}/stamp)
else()
  add_custom_target(skin_previews ALL DEPENDS ${SKIN_PREVIEWS}/stamp)
endif()
add_dependencies(skin_previews skins)
