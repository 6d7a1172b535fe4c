# Libraries every build of the program makes alike, whatever its back-end.

# The text rules the game and the score server share: scrambling, the
# fields of a text line and what a login name and password may be. Plain
# C++, no SDL, so the server links them without the framework.
set(HERON_TEXT_RULES_SOURCES
  ${CMAKE_SOURCE_DIR}/src/scores/login_rules.cpp
  ${CMAKE_SOURCE_DIR}/src/scores/scramble.cpp
  ${CMAKE_SOURCE_DIR}/src/shell/text_fields.cpp)
add_library(heron_text_rules STATIC ${HERON_TEXT_RULES_SOURCES})
target_include_directories(heron_text_rules PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(heron_text_rules PRIVATE heron_warnings)

# Our animated GIFs: the clip's palette, the compression and the file's
# blocks. Plain C++ with no platform library, so every build of the game
# (browser and Windows too) writes the same GIFs.
file(GLOB HERON_GIF_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/gif/*.cpp)
add_library(heron_gif STATIC ${HERON_GIF_SOURCES})
target_include_directories(heron_gif PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(heron_gif PRIVATE heron_warnings)
