# What the Windows build adds once the programs are defined: the games open no
# console window of their own (they attach to the one that started them, for
# --help and --version), and the unit tests that run under wine.
if(HERON_WITH_GAME)
  target_link_options(OneHeronWren PRIVATE -mwindows)
endif()
target_link_options(OrchardCatch PRIVATE -mwindows)

enable_testing()
add_subdirectory(tests/windows)
