# zb_test(NAME name SOURCES ... LIBS ... [LABELS ...])
# A GoogleTest executable; every test case runs in its own process because the
# core keeps its state in globals. Tests labelled gui run on their own X
# server (xvfb-run), so plain ctest works without a display.
function(zb_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest_main GTest::gtest)
  # Where the sources and the staged installation tree are.
  target_compile_definitions(${T_NAME} PRIVATE ZB_SOURCE_DIR_PATH="${CMAKE_SOURCE_DIR}"
                                               ZB_ROOT_PATH="${ZB_ROOT}")
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  set(labels engine)
  if(T_LABELS)
    set(labels ${T_LABELS})
  endif()
  if("gui" IN_LIST labels)
    set_target_properties(${T_NAME} PROPERTIES
      CROSSCOMPILING_EMULATOR "xvfb-run;-a;-s;-screen 0 1280x1024x24")
  endif()
  gtest_discover_tests(${T_NAME}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    PROPERTIES LABELS "${labels}" ENVIRONMENT "ZB_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
    DISCOVERY_TIMEOUT 60)
endfunction()

# A fuzz target over one corpus. With -DZB_FUZZ=ON (a clang build with
# -fsanitize=fuzzer-no-link) it is a libFuzzer program for long runs;
# otherwise it has the standalone driver of tests/support and every build
# runs it for a few seconds over its corpus as the test fuzz.NAME (label
# fuzz), under the sanitizers in the sanitizer build.
function(zb_fuzz_target)
  cmake_parse_arguments(F "" "NAME;CORPUS" "SOURCES;LIBS" ${ARGN})
  add_executable(${F_NAME} ${F_SOURCES})
  target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
  set_target_properties(${F_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(ZB_FUZZ)
    target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
    return()
  endif()
  target_sources(${F_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/fuzz_driver.cpp)
  add_test(NAME fuzz.${F_NAME} COMMAND ${F_NAME} -seconds=2 ${F_CORPUS}
           WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  set_tests_properties(fuzz.${F_NAME} PROPERTIES LABELS fuzz TIMEOUT 120)
endfunction()

# zb_check_links_alone(<library>)
# Proves that a library links with exactly what its target declares: a tiny
# program takes every object of the library (the whole archive, or all the
# objects of an object library) and links the library's declared
# dependencies and nothing else. A function the library uses from a library
# it does not declare stays undefined, and the build fails.
function(zb_check_links_alone lib)
  set(check links_alone_${lib})
  set(main ${CMAKE_BINARY_DIR}/links_alone/main.cpp)
  if(NOT EXISTS ${main})
    file(WRITE ${main} "int main() { return 0; }\n")
  endif()
  add_executable(${check} ${main})
  get_target_property(type ${lib} TYPE)
  if(type STREQUAL "OBJECT_LIBRARY")
    # Linking an object library takes all its objects; the object libraries
    # it declares are linked the same way (their objects reach a program
    # only when it links them itself).
    target_link_libraries(${check} PRIVATE ${lib})
    get_target_property(deps ${lib} LINK_LIBRARIES)
    foreach(dep ${deps})
      if(TARGET ${dep})
        get_target_property(dep_type ${dep} TYPE)
        if(dep_type STREQUAL "OBJECT_LIBRARY")
          target_link_libraries(${check} PRIVATE ${dep})
        endif()
      endif()
    endforeach()
  else()
    target_link_libraries(${check} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
  endif()
  set_target_properties(${check} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/links_alone)
endfunction()
