# What the Windows build adds once the programs are defined: the games open no
# console window of their own (they attach to the one that started them, for
# --help and --version), and the unit tests that run under wine.
if(HERON_WITH_GAME)
  target_link_options(OneHeronWren PRIVATE -mwindows)
endif()
target_link_options(OrchardCatch PRIVATE -mwindows)

enable_testing()
add_subdirectory(tests/windows)

# The unpacked folder of the Windows .zip (scripts/package): the programs, their
# read-only data in data/, the portable-install marker and the licences.
if(HERON_WITH_GAME)
  install(TARGETS OneHeronWren song_player RUNTIME DESTINATION . COMPONENT windows EXCLUDE_FROM_ALL)
  install(DIRECTORY ${CMAKE_BINARY_DIR}/Files/Common ${CMAKE_BINARY_DIR}/Files/290
          DESTINATION ${HERON_INSTALL_DATA_DIR} COMPONENT windows EXCLUDE_FROM_ALL
          FILES_MATCHING PATTERN "*.png" PATTERN "*.wav" PATTERN "*.ini" PATTERN "*.ttf"
                         PATTERN "LICENSE-*.txt" PATTERN "FONTS-README.md")
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/windows/portable.txt ${CMAKE_SOURCE_DIR}/LICENSE
                ${CMAKE_SOURCE_DIR}/packaging/third-party-licences.txt
          DESTINATION . COMPONENT windows EXCLUDE_FROM_ALL)
endif()
