# Run after a part outside platform/ is built (see suite_part in cmake/suite.cmake): fails
# when one of its objects calls what only platform/ may call, so that tests and scripts can
# stand in for the machine. Tests, benchmarks and the build-time tools of tools/ are not
# parts and are not checked: they set up files, time runs and write the bundled content.
#   cmake -DPART=name -DARCHIVE=lib.a -DNM=nm -P outside_platform.cmake
execute_process(COMMAND ${NM} -A -C -u ${ARCHIVE} OUTPUT_VARIABLE listing
                RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PART}: ${NM} cannot list ${ARCHIVE}: ${errors}")
endif()

# Each rule: a regular expression over the demangled name, then where to look instead.
set(rules
  "^(time|gettimeofday|clock_gettime|clock|ftime|localtime|localtime_r|gmtime|gmtime_r|std::chrono::_V2::(system|steady)_clock::now\\(\\))$"
  "the clock is the host's: platform::Now() (platform/platform.h), host::current().Ticks() (platform/host/host.h), dos file times (platform/dos/file_time.h)"
  "^(sleep|usleep|nanosleep|clock_nanosleep|std::this_thread::__sleep_for\\(.*\\))$"
  "waiting is the host's: host::current().Wait() or WaitTick() (platform/host/host.h), or a service of platform/dos for the file system"
  "^(fopen|fopen64|freopen|freopen64|fdopen|open|open64|openat|creat|opendir)$|std::basic_(i|o)?fstream<|std::basic_filebuf<"
  "files are opened by platform/dos: handles.h, text_file.h, update_file.h, find.h"
  "^(fork|vfork|execv|execve|execvp|execvpe|execl|execle|execlp|system|popen|posix_spawnp?|waitpid|kill)$"
  "programs are started by platform/dos/exec.h"
)
string(REPLACE "\n" ";" lines "${listing}")
set(found "")
foreach(line ${lines})
  # "archive:object:  U symbol"
  if(NOT line MATCHES "^[^:]*:([^:]+):[ \t]+U[ \t]+(.+)$")
    continue()
  endif()
  set(object ${CMAKE_MATCH_1})
  set(symbol ${CMAKE_MATCH_2})
  list(LENGTH rules count)
  math(EXPR last "${count} - 1")
  foreach(i RANGE 0 ${last} 2)
    math(EXPR j "${i} + 1")
    list(GET rules ${i} pattern)
    list(GET rules ${j} advice)
    if(symbol MATCHES "${pattern}")
      string(APPEND found "\n  ${object} calls ${symbol}: ${advice}.")
    endif()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "${PART} is outside platform/ and may not call the machine itself:${found}\n"
                      "See docs/architecture.md, \"What the build refuses\".")
endif()
