# The data folder as the page gets it: a copy of the game's own, with every
# font cut to the characters the framework can draw (the Latin-1 printable
# codes; its text is 8-bit). Most of the download was the pixel face's
# Japanese glyphs. The outlines and metrics of the glyphs kept are untouched.
#   cmake -DFROM=<data folder> -DTO=<staging folder> [-DSUBSETTER=pyftsubset] -P web_data_folder.cmake
# Without a subsetter the fonts go whole: the page is larger, not different.
file(REMOVE_RECURSE "${TO}")
file(COPY "${FROM}/" DESTINATION "${TO}")
file(GLOB_RECURSE fonts "${TO}/*.ttf")
foreach(font IN LISTS fonts)
  if(NOT SUBSETTER)
    break()
  endif()
  execute_process(
    COMMAND "${SUBSETTER}" "${font}" --unicodes=U+0020-007E,U+00A0-00FF --no-hinting --notdef-outline
            --layout-features= --output-file=${font}.cut
    RESULT_VARIABLE failed OUTPUT_QUIET ERROR_QUIET)
  if(failed)
    message(FATAL_ERROR "Could not cut ${font} to the characters the game draws")
  endif()
  file(RENAME "${font}.cut" "${font}")
endforeach()
