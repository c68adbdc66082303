# The package's name, also that of its installed data folder (share/NAME) and of its
# system-wide settings (/etc/NAME).
set(SUITE_PACKAGE exercices-maths)
add_compile_definitions(SUITE_PACKAGE="${SUITE_PACKAGE}")
# Installed layout: programs on the PATH, their data in share/NAME, found from the program
# as ../share/NAME (see DataDir).
include(GNUInstallDirs)
set(SUITE_DATA_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/${SUITE_PACKAGE})
# Built as Debian builds its packages (dpkg-buildflags with hardening=+all): stack
# protector, checked libc calls, relocations bound and read-only before main.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-fstack-protector-strong)
  # Each function and object in a section of its own, those no program calls left out at
  # the link: the teacher's tools link whole libraries of which they use a part (the
  # package's programs are about 0.9 MB smaller, the workshop alone 0.4 MB).
  add_compile_options(-ffunction-sections -fdata-sections)
  add_link_options(LINKER:--gc-sections)
  add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
  add_link_options(LINKER:-z,relro LINKER:-z,now)
  # The folder the sources were built in is not written into the debug information, nor so
  # into the build id it makes: the package has the same bytes wherever it is built.
  add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.)
endif()

# suite_test(NAME [SERIAL] SOURCES... LIBS libs...): one GoogleTest binary whose cases CTest
# lists one by one as NAME.Suite.Case (so `ctest -R NAME` still picks the binary), each run
# in a process of its own from the binary's build folder. The cases are listed when CTest
# starts, not at build time, so that building never runs a test. The cases of one binary
# take turns, as they did in one process: several write fixed names in that folder or
# beside the program. SERIAL: its cases run with no other test beside them.
include(GoogleTest)
function(suite_test name)
  if(NOT SUITE_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "SERIAL" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES} ${T_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE SUITE_BIN_DIR="${SUITE_BIN_DIR}"
                             SUITE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  set(props RESOURCE_LOCK ${name})
  if(T_SERIAL)
    list(APPEND props RUN_SERIAL TRUE)
  endif()
  gtest_discover_tests(${name} TEST_PREFIX ${name}. WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                       DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
endfunction()

# Adds every folder below the current one that has a CMakeLists.txt: each is a part of its own.
function(suite_add_parts)
  file(GLOB parts LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(part ${parts})
    if(IS_DIRECTORY ${part} AND EXISTS ${part}/CMakeLists.txt)
      add_subdirectory(${part})
    endif()
  endforeach()
endfunction()

# suite_program(NAME SOURCES... E2E_TESTS tests...): an exercise program of the suite, built
# from main.cpp on its NAME_core library, beside its data in the bin folder; and its
# end-to-end tests (with the pupil scenarios shared by both programs) as NAME_tests.
function(suite_program name)
  cmake_parse_arguments(P "" "" "E2E_TESTS" ${ARGN})
  add_executable(${name} main.cpp)
  target_link_libraries(${name} PRIVATE ${name}_core toolkit platform_hosts)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${SUITE_BIN_DIR})
  if(SUITE_TESTS)
    suite_test(${name}_tests
               SOURCES ${P_E2E_TESTS} ${PROJECT_SOURCE_DIR}/toolkit/shell/tests/pupil_e2e_test.cpp
               LIBS e2e_support toolkit)
    target_compile_definitions(${name}_tests PRIVATE SHELL_PROGRAM="${name}")
    # The runs use the bundled content beside the program.
    add_dependencies(${name}_tests ${name} bundled_content)
  endif()
endfunction()

# suite_part(NAME SOURCES... [USES parts...] [PRIVATE_USES libs...]): one part of a layer
# (a platform service, a toolkit subsystem, a program's core), a library built from the
# files of its own folder (a subfolder may add its own files to it), linking only the parts
# it may use (USES, passed on to its users; PRIVATE_USES, kept to itself). Where the tests
# are built, NAME_links links every object of the part with those parts alone, so that a
# call into a part it does not name fails to link. Outside platform/ the part's objects may
# not call the clock, sleep, open files or start processes themselves
# (cmake/outside_platform.cmake).
function(suite_part name)
  cmake_parse_arguments(P "" "" "USES;PRIVATE_USES" ${ARGN})
  foreach(source ${P_UNPARSED_ARGUMENTS})
    get_filename_component(full ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    string(FIND "${full}/" "${CMAKE_CURRENT_SOURCE_DIR}/" inSource)
    string(FIND "${full}/" "${CMAKE_CURRENT_BINARY_DIR}/" inBuild)
    if(NOT inSource EQUAL 0 AND NOT inBuild EQUAL 0)
      message(FATAL_ERROR "${name}: ${source} is not in ${CMAKE_CURRENT_SOURCE_DIR}. A part is "
                          "built from the files of its own folder: move the file, or make its "
                          "folder a part of its own (see docs/architecture.md).")
    endif()
  endforeach()
  add_library(${name} STATIC ${P_UNPARSED_ARGUMENTS})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${P_USES} PRIVATE ${P_PRIVATE_USES})
  if(SUITE_TESTS)
    add_executable(${name}_links ${PROJECT_SOURCE_DIR}/cmake/link_check.cpp)
    target_link_libraries(${name}_links PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${name}>")
  endif()
  string(FIND "${CMAKE_CURRENT_SOURCE_DIR}/" "${PROJECT_SOURCE_DIR}/platform/" inPlatform)
  if(NOT inPlatform EQUAL 0)
    add_custom_command(TARGET ${name} POST_BUILD
                       COMMAND ${CMAKE_COMMAND} -DPART=${name} -DARCHIVE=$<TARGET_FILE:${name}>
                               -DNM=${CMAKE_NM} -P ${PROJECT_SOURCE_DIR}/cmake/outside_platform.cmake
                       VERBATIM)
  endif()
endfunction()

# A layer's name for all its parts, for code that uses the layer as a whole.
function(suite_layer name)
  add_library(${name} INTERFACE)
  target_link_libraries(${name} INTERFACE ${ARGN})
endfunction()
