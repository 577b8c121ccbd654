# Build rules that make the files the programs ship from the pictures in
# this folder. Debian's tools do the work, on the build machine also in a
# cross build: netpbm for the XPM pictures, rsvg-convert for the SVG,
# icotool for the Windows icon.
find_program(PRESSOMAT_XPMTOPPM xpmtoppm REQUIRED DOC "netpbm's XPM reader")
find_program(PRESSOMAT_PNMTOPNG pnmtopng REQUIRED DOC "netpbm's PNG writer")
find_program(PRESSOMAT_PPMTOBMP ppmtobmp REQUIRED DOC "netpbm's BMP writer")
find_program(PRESSOMAT_RSVG_CONVERT rsvg-convert REQUIRED DOC "SVG renderer, from librsvg2-bin")

set(PRESSOMAT_ART_DIR ${CMAKE_CURRENT_LIST_DIR})

# A picture of an XPM file as a PNG (pixel for pixel, None transparent) or a
# 24-bit BMP, by the file name's ending.
function(pressomat_picture_from_xpm output xpm)
  get_filename_component(format ${output} LAST_EXT)
  string(SUBSTRING ${format} 1 -1 format)
  file(RELATIVE_PATH shown ${CMAKE_BINARY_DIR} ${output})
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DFORMAT=${format} -DINPUT=${xpm} -DOUTPUT=${output}
            -DXPMTOPPM=${PRESSOMAT_XPMTOPPM} -DPNMTOPNG=${PRESSOMAT_PNMTOPNG}
            -DPPMTOBMP=${PRESSOMAT_PPMTOBMP} -P ${PRESSOMAT_ART_DIR}/xpm_to.cmake
    DEPENDS ${xpm} ${PRESSOMAT_ART_DIR}/xpm_to.cmake
    COMMENT "Making ${shown}"
    VERBATIM)
endfunction()

# The SVG drawn at size × size pixels as a PNG.
function(pressomat_png_from_svg output svg size)
  get_filename_component(output_dir ${output} DIRECTORY)
  file(RELATIVE_PATH shown ${CMAKE_BINARY_DIR} ${output})
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${output_dir}
    COMMAND ${PRESSOMAT_RSVG_CONVERT} --width ${size} --height ${size} --output ${output} ${svg}
    DEPENDS ${svg}
    COMMENT "Drawing ${shown}"
    VERBATIM)
endfunction()
