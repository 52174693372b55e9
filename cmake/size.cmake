# Selk.exe is kept under 1 MB: the code a flood of lines runs through (receiving,
# reading, dispatching, printing, storing, drawing the view, the nick list) keeps
# the tree's -O2; everything else (start-up, dialogs, menus, frames, settings,
# skins, commands, the updater) is compiled for size. The flood and print
# benchmarks (bench/) measure the hot half. Included by the Windows tree only.
set(SELK_HOT_SOURCES
  src/text/*.cpp
  src/chat/*.cpp
  src/config/config_node.cpp src/config/config_name_index.cpp src/config/config_number.cpp
  src/irc/charset*.cpp src/irc/connection_messages.cpp src/irc/ctcp*.cpp src/irc/dispatch.cpp
  src/irc/event_hooks.cpp src/irc/irc_message.cpp src/irc/join_lines.cpp src/irc/keepalive.cpp
  src/irc/line_transport.cpp src/irc/message_fit.cpp src/irc/numerics.cpp src/irc/server_connection.cpp
  src/irc/channel_mode_changes.cpp src/irc/commands/command_request.cpp src/irc/commands/command_code.cpp
  src/portable_ui/message_view/message_view_*.cpp src/portable_ui/message_view/view_*.cpp
  src/portable_ui/message_view/line_wrap.cpp src/portable_ui/message_view/text_advances.cpp
  src/portable_ui/message_view/text_shaping.cpp src/portable_ui/message_view/stray_marks.cpp
  src/portable_ui/frame/pane_row_nick.cpp
  src/platform/*.cpp src/platform/win32/schannel_session.cpp src/platform/win32/winsock_socket.cpp
  src/platform/win32/win32_platform.cpp
  src/ui/controls/message_view/*.cpp src/ui/controls/list_box.cpp src/ui/controls/list_view_win32.cpp
  src/ui/chrome/tab_bar.cpp
  src/app/line_pump.cpp src/app/message_loop.cpp src/app/main_window_chat.cpp src/app/main_window_proc.cpp
  src/app/main_window_tabs.cpp src/app/chat_host_win32.cpp src/app/irc_host_win32.cpp)
set(SELK_SIZED_SOURCES
  src/config/*.cpp src/irc/*.cpp src/irc/commands/*.cpp src/skin/*.cpp src/portable_ui/*/*.cpp src/update/*.cpp
  src/update/win32/*.cpp src/platform/win32/*.cpp src/app/*.cpp src/ui/*.cpp src/ui/chrome/*.cpp src/ui/controls/*.cpp
  src/ui/dialogs/*.cpp src/ui/dialogs/settings/*.cpp src/ui/skin/*.cpp)
list(TRANSFORM SELK_HOT_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/)
list(TRANSFORM SELK_SIZED_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/)
file(GLOB SELK_HOT CONFIGURE_DEPENDS ${SELK_HOT_SOURCES})
file(GLOB SELK_COLD CONFIGURE_DEPENDS ${SELK_SIZED_SOURCES})
list(REMOVE_ITEM SELK_COLD ${SELK_HOT})
set_source_files_properties(${SELK_COLD} PROPERTIES COMPILE_OPTIONS -Os)
