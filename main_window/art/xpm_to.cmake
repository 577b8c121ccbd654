# Turns one XPM picture into a PNG, its None pixels transparent, or into a
# 24-bit BMP, with netpbm's tools. Run in script mode by the rules in
# pictures.cmake, so that no shell is needed for the tools' pipes.
#   cmake -DFORMAT=png|bmp -DINPUT=in.xpm -DOUTPUT=out
#         -DXPMTOPPM=path -DPNMTOPNG=path -DPPMTOBMP=path -P xpm_to.cmake
cmake_minimum_required(VERSION 3.25)

function(run)
  execute_process(${ARGN} RESULTS_VARIABLE results ERROR_VARIABLE errors)
  foreach(result IN LISTS results)
    if(NOT result EQUAL 0)
      file(REMOVE ${OUTPUT} ${OUTPUT}.ppm ${OUTPUT}.mask.pbm)
      message(FATAL_ERROR "${INPUT}: ${errors}")
    endif()
  endforeach()
endfunction()

get_filename_component(output_dir ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${output_dir})
if(FORMAT STREQUAL "png")
  # The mask is a file of its own, written when xpmtoppm ends: two steps,
  # not a pipe.
  run(COMMAND ${XPMTOPPM} --alphaout=${OUTPUT}.mask.pbm ${INPUT}
      OUTPUT_FILE ${OUTPUT}.ppm)
  run(COMMAND ${PNMTOPNG} -alpha=${OUTPUT}.mask.pbm ${OUTPUT}.ppm
      OUTPUT_FILE ${OUTPUT})
  file(REMOVE ${OUTPUT}.ppm ${OUTPUT}.mask.pbm)
elseif(FORMAT STREQUAL "bmp")
  # A BMP has no transparency: a transparent pixel would come out black.
  file(STRINGS ${INPUT} transparent REGEX "c None")
  if(transparent)
    message(FATAL_ERROR "${INPUT}: a .bmp cannot hold transparent pixels")
  endif()
  run(COMMAND ${XPMTOPPM} ${INPUT}
      COMMAND ${PPMTOBMP} -quiet -bpp=24
      OUTPUT_FILE ${OUTPUT})
else()
  message(FATAL_ERROR "FORMAT is png or bmp, not '${FORMAT}'")
endif()
