# Writes the build-information texts "buildversion", "gitlasthash" and "revision" into OUT_DIR.
find_package(Git QUIET)
set(count "0")
set(hash "unknown")
set(date "")
if(GIT_FOUND)
  execute_process(COMMAND "${GIT_EXECUTABLE}" rev-list --count HEAD WORKING_DIRECTORY "${SOURCE_DIR}"
                  OUTPUT_VARIABLE c OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE r1)
  execute_process(COMMAND "${GIT_EXECUTABLE}" rev-parse --short=10 HEAD WORKING_DIRECTORY "${SOURCE_DIR}"
                  OUTPUT_VARIABLE h OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE r2)
  execute_process(COMMAND "${GIT_EXECUTABLE}" log -1 "--format=%cd" "--date=format:%Y-%m-%d %H:%M:%S %z"
                  WORKING_DIRECTORY "${SOURCE_DIR}"
                  OUTPUT_VARIABLE d OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE r3)
  if(r1 EQUAL 0 AND NOT c STREQUAL "")
    set(count "${c}")
  endif()
  if(r2 EQUAL 0 AND NOT h STREQUAL "")
    set(hash "${h}")
  endif()
  if(r3 EQUAL 0)
    set(date "${d}")
  endif()
endif()
if(date STREQUAL "")
  string(TIMESTAMP date "%Y-%m-%d %H:%M:%S +0000" UTC)
endif()
file(CONFIGURE OUTPUT "${OUT_DIR}/buildversion" CONTENT "${count}\n")
file(CONFIGURE OUTPUT "${OUT_DIR}/gitlasthash" CONTENT "${hash}\n")
file(CONFIGURE OUTPUT "${OUT_DIR}/revision" CONTENT "Last Changed Rev: ${count}\nLast Changed Date: ${date}\n")
