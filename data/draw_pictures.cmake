# cmake -DSERIES_PICTURES=TOOL -DMAKE_PICTURES=TOOL -DOUT_DIR=DIR -DPROGRAM_PICTURES=a|b
#       -DSERIES=s1|s2 -DLIST=FILE -P draw_pictures.cmake
# Draws into OUT_DIR the programs' own pictures and every picture the series show (their
# names as the series reader finds them), and writes their names, one a line, to LIST for
# the install step. LIST is written last, so that it exists only once every picture does.
string(REPLACE "|" ";" series_files "${SERIES}")
string(REPLACE "|" ";" names "${PROGRAM_PICTURES}")
execute_process(COMMAND ${SERIES_PICTURES} ${series_files}
                OUTPUT_VARIABLE shown RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "series_pictures failed (${failed})")
endif()
string(REPLACE "\n" ";" shown "${shown}")
list(APPEND names ${shown})
list(REMOVE_ITEM names "")
list(REMOVE_DUPLICATES names)
execute_process(COMMAND ${MAKE_PICTURES} ${OUT_DIR} ${names} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "make_pictures failed (${failed})")
endif()
list(JOIN names "\n" lines)
file(WRITE ${LIST} "${lines}\n")
