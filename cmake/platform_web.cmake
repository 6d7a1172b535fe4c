# The browser build (HERON_PLATFORM=web), configured through emcmake:
#   emcmake cmake -S . -B build-web -DHERON_PLATFORM=web
# Both games become a page each: <game>.js, <game>.wasm, <game>.data (the data
# folder, its fonts cut, packed by emscripten's file packager) and our own
# index.html, in build-web/web/<game>/, with gzip copies (<file>.gz) of the
# script, the program and the data beside them. The pictures, sounds and fonts are made by the same
# generators as on the desktop, built for this machine in a folder of their
# own (generators/), since they are build tools, not part of the page.
# Emscripten has no zlib of its own here: the core's CRC is ours and PNG
# saving keeps stb_image_write's own deflate (HERON_WITHOUT_ZLIB).
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "HERON_PLATFORM=web needs emscripten's toolchain: emcmake cmake -S . -B build-web -DHERON_PLATFORM=web")
endif()
include(ExternalProject)

# Debian's emcc finds its JavaScript helpers (acorn and others) through
# NODE_PATH when it links; the build sets it, so a plain `cmake --build` works.
set(HERON_NODE_PATH "$ENV{NODE_PATH}")
if(NOT HERON_NODE_PATH)
  set(HERON_NODE_PATH /usr/share/nodejs)
endif()
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${HERON_NODE_PATH})
set(CMAKE_C_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${HERON_NODE_PATH})

find_path(STB_INCLUDE_DIR stb_image.h PATHS /usr/include PATH_SUFFIXES stb NO_CMAKE_FIND_ROOT_PATH REQUIRED)

include(${CMAKE_SOURCE_DIR}/cmake/shared_libraries.cmake)

set(HERON_FRAMEWORK_SOURCES)
foreach(folder platform shell input audio display replays scores program platform/web)
  file(GLOB folder_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
  list(APPEND HERON_FRAMEWORK_SOURCES ${folder_sources})
endforeach()
list(REMOVE_ITEM HERON_FRAMEWORK_SOURCES ${HERON_TEXT_RULES_SOURCES})
add_library(heron_framework STATIC ${HERON_FRAMEWORK_SOURCES})
target_include_directories(heron_framework PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_include_directories(heron_framework SYSTEM PRIVATE ${STB_INCLUDE_DIR})
target_compile_definitions(heron_framework PRIVATE HERON_WITHOUT_ZLIB HERON_WITHOUT_THREADS)
target_link_libraries(heron_framework PUBLIC heron_text_rules PRIVATE heron_gif heron_warnings)
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/shell/command_line.cpp PROPERTIES COMPILE_DEFINITIONS HERON_VERSION="${PROJECT_VERSION}")
# The page puts the program in /heron/games and its data, read-only, in the
# installed place beside it; the player's folder is /heron/player (IndexedDB).
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/shell/data_folder.cpp PROPERTIES
                            COMPILE_DEFINITIONS HERON_INSTALLED_DATA="../share")

file(GLOB HERON_GAME_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/game/*.cpp)
add_library(heron_game STATIC ${HERON_GAME_SOURCES})
target_link_libraries(heron_game PUBLIC heron_framework PRIVATE heron_warnings)
add_library(orchard_game STATIC
  ${CMAKE_SOURCE_DIR}/examples/orchard/orchard_rules.cpp ${CMAKE_SOURCE_DIR}/examples/orchard/orchard_draw.cpp
  ${CMAKE_SOURCE_DIR}/examples/orchard/orchard_game.cpp ${CMAKE_SOURCE_DIR}/examples/orchard/orchard_identity.cpp)
target_include_directories(orchard_game PUBLIC ${CMAKE_SOURCE_DIR}/examples/orchard)
target_link_libraries(orchard_game PUBLIC heron_framework PRIVATE heron_warnings)

# The generators, built and run for this machine (no display, sound or
# network needed: the stub back-end).
set(HERON_GENERATORS_DIR ${CMAKE_BINARY_DIR}/generators)
ExternalProject_Add(heron_generated_data
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${HERON_GENERATORS_DIR}
  CMAKE_ARGS -DHERON_PLATFORM=stub -DCMAKE_BUILD_TYPE=Release -DHERON_BENCH=OFF
  BUILD_COMMAND ${CMAKE_COMMAND} --build ${HERON_GENERATORS_DIR} --target game_data orchard_data
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS ${HERON_GENERATORS_DIR}/tools/generated.stamp ${HERON_GENERATORS_DIR}/examples/orchard/generated.stamp
  BUILD_ALWAYS ON
  USES_TERMINAL_BUILD ON)

set(HERON_WEB_DIR ${CMAKE_BINARY_DIR}/web)
# Cuts the fonts for the page (Debian's fonttools); without it they go whole.
find_program(HERON_FONT_SUBSETTER pyftsubset)
if(NOT HERON_FONT_SUBSETTER)
  message(WARNING "pyftsubset (Debian package fonttools) not found: the page's fonts go uncut, megabytes larger")
  set(HERON_FONT_SUBSETTER "")
endif()
set(HERON_WEB_PAGE_DIR ${CMAKE_SOURCE_DIR}/src/platform/web/page)
# One page per game: NAME the program, DATA its generated data folder, TITLE the page's.
function(heron_web_game target main library data stamp title)
  set(out ${HERON_WEB_DIR}/${target})
  # The data folder, its fonts cut, packed once per build of the generators;
  # the program loads it from beside itself.
  set(stage ${CMAKE_BINARY_DIR}/web-data/${target})
  add_custom_command(
    OUTPUT ${out}/${target}.data ${out}/${target}.data.js ${out}/${target}.data.gz ${out}/${target}.data.js.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out}
    COMMAND ${CMAKE_COMMAND} -DFROM=${data} -DTO=${stage} -DSUBSETTER=${HERON_FONT_SUBSETTER}
            -P ${CMAKE_SOURCE_DIR}/cmake/web_data_folder.cmake
    COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs
            python3 ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py ${out}/${target}.data
            --preload ${stage}@/heron/share --js-output=${out}/${target}.data.js --use-preload-cache --no-node
    COMMAND gzip -9 -n -k -f ${out}/${target}.data ${out}/${target}.data.js
    DEPENDS heron_generated_data ${stamp} ${CMAKE_SOURCE_DIR}/cmake/web_data_folder.cmake
    COMMENT "Packing ${target}'s data for the page"
    VERBATIM)
  add_custom_target(${target}_web_data DEPENDS ${out}/${target}.data)
  add_executable(${target} ${main})
  target_link_libraries(${target} PRIVATE ${library} heron_warnings)
  add_dependencies(${target} ${target}_web_data)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${out} SUFFIX ".js")
  target_link_options(${target} PRIVATE
    -O2
    -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
    "-sASYNCIFY_IMPORTS=['heron_yield','heron_fetch','heron_sync_files']"
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sTOTAL_STACK=1048576
    -sENVIRONMENT=web -sMODULARIZE=0 -sEXIT_RUNTIME=0
    -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2
    -sFORCE_FILESYSTEM=1 -lidbfs.js
    "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','addRunDependency','removeRunDependency']"
    --pre-js ${HERON_WEB_PAGE_DIR}/pre.js)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${HERON_WEB_PAGE_DIR}/pre.js)
  # Compressed copies beside the files, for a server that sends them to
  # browsers that take gzip (the score server's --web does); made after
  # every link, so never older than what they stand for.
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND gzip -9 -n -k -f ${out}/${target}.wasm ${out}/${target}.js
    VERBATIM)
  # The page: our own, with the game's title and file names filled in.
  configure_file(${HERON_WEB_PAGE_DIR}/index.html ${out}/index.html @ONLY)
endfunction()

heron_web_game(OneHeronWren ${CMAKE_SOURCE_DIR}/src/main.cpp heron_game
               ${HERON_GENERATORS_DIR}/Files ${HERON_GENERATORS_DIR}/tools/generated.stamp "One Heron Wren")
heron_web_game(OrchardCatch ${CMAKE_SOURCE_DIR}/examples/orchard/main.cpp orchard_game
               ${HERON_GENERATORS_DIR}/examples/orchard/Files ${HERON_GENERATORS_DIR}/examples/orchard/generated.stamp
               "Orchard Catch")
message(STATUS "HERON_PLATFORM=web: the pages are written to ${HERON_WEB_DIR}/<game>/")

# The fixed replay set, stepped by the browser's build under node: the same
# outcomes to the last bit as on Linux, or a game played in the page would
# not verify on the score server. GoogleTest is built from Debian's source
# package for the purpose.
set(HERON_GTEST_SOURCE /usr/src/googletest/googletest)
if(EXISTS ${HERON_GTEST_SOURCE}/src/gtest-all.cc)
  add_library(heron_web_gtest STATIC ${HERON_GTEST_SOURCE}/src/gtest-all.cc ${HERON_GTEST_SOURCE}/src/gtest_main.cc)
  target_include_directories(heron_web_gtest SYSTEM PUBLIC ${HERON_GTEST_SOURCE}/include PRIVATE ${HERON_GTEST_SOURCE})
  target_compile_definitions(heron_web_gtest PUBLIC GTEST_HAS_PTHREAD=0)
  add_executable(test_fixed_replays_web ${CMAKE_SOURCE_DIR}/tests/fixed_replays/fixed_replays_test.cpp
                                        ${CMAKE_SOURCE_DIR}/tests/fixed_replays/fixed_replay_run.cpp)
  target_include_directories(test_fixed_replays_web PRIVATE ${CMAKE_SOURCE_DIR}/tests/fixed_replays)
  target_link_libraries(test_fixed_replays_web PRIVATE heron_game orchard_game heron_web_gtest heron_warnings)
  target_compile_definitions(test_fixed_replays_web PRIVATE
    HERON_DATA_DIR="${HERON_GENERATORS_DIR}/Files" ORCHARD_DATA_DIR="${HERON_GENERATORS_DIR}/examples/orchard/Files"
    FIXED_REPLAYS_DIR="${CMAKE_SOURCE_DIR}/tests/fixed_replays")
  # Node reads the machine's files as they are.
  target_link_options(test_fixed_replays_web PRIVATE -O2 -sENVIRONMENT=node -sNODERAWFS=1 -sASYNCIFY
                      -sALLOW_MEMORY_GROWTH=1 -sTOTAL_STACK=1048576 -sEXIT_RUNTIME=1)
  add_dependencies(test_fixed_replays_web heron_generated_data)
endif()
