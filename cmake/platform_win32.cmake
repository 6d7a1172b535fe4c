# The Windows back-end's libraries (src/platform/win32/): the window, OpenGL
# through WGL with GDI as the fallback,
# winmm for sound, joysticks and the 1-ms timer, Winsock, and the process's
# memory figures. Every program on the framework also gets the manifest that
# makes it aware of high-DPI screens and reads its narrow (UTF-8) paths as UTF-8.
target_link_libraries(heron_framework PUBLIC user32 gdi32 opengl32 winmm ws2_32 psapi)
target_sources(heron_framework INTERFACE ${CMAKE_SOURCE_DIR}/src/platform/win32/program.rc)
set_property(SOURCE ${CMAKE_SOURCE_DIR}/src/platform/win32/program.rc APPEND PROPERTY OBJECT_DEPENDS
             ${CMAKE_SOURCE_DIR}/src/platform/win32/program.manifest)
target_link_libraries(heron_framework PUBLIC shell32 ole32 uuid)

# An unpacked Windows game keeps its read-only data in data/ beside the program.
set(HERON_INSTALL_GAMES_DIR "." CACHE STRING "Folder of the installed programs, under the install prefix" FORCE)
set(HERON_INSTALL_DATA_DIR "data" CACHE STRING "Folder of the installed data, under the install prefix" FORCE)
