# The fuzz build: everything compiled with coverage for libFuzzer, AddressSanitizer
# and clang's UndefinedBehaviorSanitizer, which also checks real-to-integer
# conversions that overflow, a real division by zero and out-of-range array
# indexing that GCC's does not. Every finding stops the run.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "HERON_FUZZ needs clang: -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++")
endif()
set(HERON_FUZZ_SANITIZERS address,undefined,float-divide-by-zero,local-bounds)
add_compile_options(-fsanitize=fuzzer-no-link,${HERON_FUZZ_SANITIZERS}
                    -fno-sanitize-recover=all -fno-omit-frame-pointer -gline-tables-only)
add_link_options(-fsanitize=${HERON_FUZZ_SANITIZERS})
# stb_truetype's scanline filler divides by zero on purpose where a line
# segment is level (the infinite slope is clamped right after): that one file
# goes without the real-division check, every other check stays on.
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/platform/text_rasteriser_stb.cpp
                            PROPERTIES COMPILE_OPTIONS -fno-sanitize=float-divide-by-zero)
