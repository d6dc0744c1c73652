# Target helpers shared by every folder.
#
#   velkor_core_library(name SOURCES ... [LIBS ...])   standard C++ only; must not reach Qt
#   velkor_ui_library(name SOURCES ... [LIBS ...])     may link Qt
#   velkor_test(name SOURCES ... [LIBS ...] [LABELS unit|ui|integration])
#   velkor_test_group(group members...)                the members' tests are built into one executable, `group`
#   velkor_warnings(target)                            our warning set, errors included
#   velkor_module(name SOURCES ... [LIBS ...])         a module the program loads when first needed
#   velkor_uses_module(target module MACRO)            MACRO names where the build put the module
#   velkor_shared_test_source(library source)          a test-support source compiled once for every test binary

set_property(GLOBAL PROPERTY VELKOR_CORE_TARGETS "")
set_property(GLOBAL PROPERTY VELKOR_UI_TARGETS "")

# Sanitizer builds turn this off: gcc 12 reports false string overflows under them.
option(VELKOR_WARNINGS_AS_ERRORS "Treat compiler warnings as errors" ON)

function(velkor_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-missing-field-initializers)
  if(VELKOR_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

function(_velkor_library kind name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;PUBLIC_INCLUDES" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated ${ARG_PUBLIC_INCLUDES})
  if(ARG_LIBS)
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  endif()
  velkor_warnings(${name})
  velkor_uses_precompiled_headers(${name})
  velkor_unity_build(${name})
  if(kind STREQUAL "core")
    set_property(GLOBAL APPEND PROPERTY VELKOR_CORE_TARGETS ${name})
  else()
    set_property(GLOBAL APPEND PROPERTY VELKOR_UI_TARGETS ${name})
  endif()
endfunction()

function(velkor_core_library name)
  _velkor_library(core ${name} ${ARGN})
endfunction()

function(velkor_ui_library name)
  _velkor_library(ui ${name} ${ARGN})
endfunction()

# Only the entry point leaves a module; it links everything it uses, so it loads on its own.
function(velkor_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} MODULE ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
  if(ARG_LIBS)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  endif()
  set_target_properties(${name} PROPERTIES PREFIX "lib" CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_link_options(${name} PRIVATE -Wl,--no-undefined)
  velkor_warnings(${name})
  velkor_unity_build(${name})
  install(TARGETS ${name} LIBRARY DESTINATION lib)
endfunction()

# Whatever loads a module gets it built too, and knows where the build put it.
function(velkor_uses_module target module macro)
  target_compile_definitions(${target} PRIVATE ${macro}="$<TARGET_FILE:${module}>")
  add_dependencies(${target} ${module})
endfunction()

# A test-support source that many test binaries list, compiled once as the object library `library` (an object
# library, not an archive: the global test environments it registers must be linked whether referenced or not).
function(velkor_shared_test_source library source)
  get_filename_component(path "${source}" ABSOLUTE)
  set_property(GLOBAL APPEND PROPERTY VELKOR_SHARED_TEST_SOURCES "${path}")
  set_property(GLOBAL APPEND PROPERTY VELKOR_SHARED_TEST_LIBRARIES ${library})
endfunction()

function(velkor_test name)
  cmake_parse_arguments(ARG "SERIAL" "" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT ARG_LABELS)
    set(ARG_LABELS unit)
  endif()
  # Shared test support is compiled once: a source registered with velkor_shared_test_source is replaced by its
  # object library, linked after the binary's own objects in the order the sources named them.
  get_property(shared_sources GLOBAL PROPERTY VELKOR_SHARED_TEST_SOURCES)
  get_property(shared_libraries GLOBAL PROPERTY VELKOR_SHARED_TEST_LIBRARIES)
  set(sources "")
  set(support "")
  foreach(source IN LISTS ARG_SOURCES)
    get_filename_component(path "${source}" ABSOLUTE)
    list(FIND shared_sources "${path}" index)
    if(index EQUAL -1)
      list(APPEND sources "${source}")
    else()
      list(GET shared_libraries ${index} library)
      list(APPEND support ${library})
    endif()
  endforeach()
  # A member of a group adds its files and libraries to the group's executable, made by the first member. The members
  # agree on the engine: with the double in the link, it answers every call.
  get_property(group GLOBAL PROPERTY VELKOR_TEST_GROUP_OF_${name})
  if(group)
    set_property(GLOBAL PROPERTY VELKOR_TEST_GROUP_SEEN_${name} TRUE)
    set(double OFF)
    if("fake_quarn" IN_LIST ARG_LIBS)
      set(double ON)
    endif()
    set(signature "LABELS ${ARG_LABELS}, SERIAL ${ARG_SERIAL}, support ${support}, engine double ${double}")
    if(TARGET ${group})
      get_property(expected GLOBAL PROPERTY VELKOR_TEST_GROUP_SIGNATURE_${group})
      if(NOT signature STREQUAL expected)
        message(FATAL_ERROR "${name} joins ${group} with ${signature}; the group has ${expected}")
      endif()
      target_sources(${group} PRIVATE ${sources})
      target_link_libraries(${group} PRIVATE ${ARG_LIBS})
      return()
    endif()
    set_property(GLOBAL PROPERTY VELKOR_TEST_GROUP_SIGNATURE_${group} "${signature}")
    set(name ${group})
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${support} ${ARG_LIBS} GTest::gmock GTest::gtest)
  if(NOT TARGET velkor_test_main)
    message(FATAL_ERROR "velkor_test_main is defined in tests/")
  endif()
  target_link_libraries(${name} PRIVATE velkor_test_main)
  velkor_warnings(${name})
  # The test files themselves are built at -O1: most of their compile time is the optimiser going over assertion
  # code, and the libraries they test keep the release program's flags.
  target_compile_options(${name} PRIVATE $<$<CONFIG:Release>:-O1>)
  velkor_uses_precompiled_headers(${name})
  velkor_unity_build(${name})
  set_property(GLOBAL APPEND PROPERTY VELKOR_TEST_TARGETS ${name})
  # Parameterised cases name themselves; CMake would otherwise append a dump of the parameter to the name.
  # SERIAL: tests that drive a private X server with timed real events run one at a time, each holding the room of
  # three test jobs, so a busy machine cannot starve them past their waits; where there are fewer jobs than that,
  # they run alone. They start first, so that their chain runs beside the rest of the suite, not after it.
  set(serial "")
  if(ARG_SERIAL)
    set(serial RESOURCE_LOCK velkor_x_server PROCESSORS 3 COST 1000)
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES PROPERTIES LABELS "${ARG_LABELS}"
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ${serial})
endfunction()

# Test binaries whose tests share their set-up (labels, SERIAL, the shared support they link, the engine double or
# not) may be built as one executable, so that their files share unity batches. Every test keeps its own name and
# still runs in a process of its own; the members keep their own sources and libraries, and their names only say
# which part is which.
function(velkor_test_group group)
  foreach(member IN LISTS ARGN)
    get_property(other GLOBAL PROPERTY VELKOR_TEST_GROUP_OF_${member})
    if(other)
      message(FATAL_ERROR "${member} is already a member of ${other}")
    endif()
    set_property(GLOBAL PROPERTY VELKOR_TEST_GROUP_OF_${member} ${group})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY VELKOR_TEST_GROUP_MEMBERS ${ARGN})
endfunction()

# Called once every test is defined: a member named in a group but never defined is a stale entry.
function(velkor_check_test_groups)
  get_property(members GLOBAL PROPERTY VELKOR_TEST_GROUP_MEMBERS)
  foreach(member IN LISTS members)
    get_property(seen GLOBAL PROPERTY VELKOR_TEST_GROUP_SEEN_${member})
    if(NOT seen)
      message(FATAL_ERROR "the test group member ${member} is defined nowhere")
    endif()
  endforeach()
endfunction()

# Walks the link closure of a target, collecting every library name it reaches.
function(_velkor_link_closure target out)
  set(seen "")
  set(todo ${target})
  while(todo)
    list(POP_FRONT todo current)
    if(current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    if(TARGET ${current})
      get_target_property(aliased ${current} ALIASED_TARGET)
      if(aliased)
        list(APPEND todo ${aliased})
      endif()
      get_target_property(type ${current} TYPE)
      set(props INTERFACE_LINK_LIBRARIES)
      if(NOT type STREQUAL "INTERFACE_LIBRARY")
        list(APPEND props LINK_LIBRARIES)
      endif()
      foreach(prop IN LISTS props)
        get_target_property(deps ${current} ${prop})
        if(deps)
          foreach(dep IN LISTS deps)
            string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" dep "${dep}")
            list(APPEND todo ${dep})
          endforeach()
        endif()
      endforeach()
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Core targets may not reach Qt: their headers then cannot include it either.
function(velkor_check_layers)
  get_property(core GLOBAL PROPERTY VELKOR_CORE_TARGETS)
  foreach(target IN LISTS core)
    _velkor_link_closure(${target} closure)
    foreach(dep IN LISTS closure)
      if(dep MATCHES "^Qt6?::" OR dep MATCHES "^Qt6?[A-Z]")
        message(FATAL_ERROR "core target ${target} reaches ${dep}: core code must not use Qt")
      endif()
    endforeach()
  endforeach()
endfunction()

# The bridge leaves the engine to the final link: a test, benchmark or fuzz target that reaches it names the engine it
# runs against, the in-process double (fake_quarn) or libquarn (velkor_bridge). Without one it links only while the
# optimiser or the grouping of objects happens to drop every call into the engine, which other flags (the
# sanitizers') or unity batches do not. Called once the fuzz targets exist.
function(velkor_check_engine_links)
  get_property(tests GLOBAL PROPERTY VELKOR_TEST_TARGETS)
  get_property(others GLOBAL PROPERTY VELKOR_ENGINE_CHECKED_TARGETS)
  set(missing "")
  foreach(target IN LISTS tests others)
    _velkor_link_closure(${target} closure)
    if("velkor_bridge_core" IN_LIST closure AND NOT "fake_quarn" IN_LIST closure AND NOT "quarn" IN_LIST closure)
      list(APPEND missing ${target})
    endif()
  endforeach()
  if(missing)
    list(JOIN missing " " missing)
    message(FATAL_ERROR "targets that reach the bridge but link no engine (add fake_quarn or velkor_bridge to LIBS): ${missing}")
  endif()
endfunction()

# Includes point down the layers too (scripts/check_includes.py names the rules); the include_check.tree test
# repeats this for includes added since the last configure.
function(velkor_check_includes)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  # Which files are Qt code is decided by the targets that compile them, not guessed from their includes.
  get_property(ui_targets GLOBAL PROPERTY VELKOR_UI_TARGETS)
  set(ui_sources "")
  foreach(target IN LISTS ui_targets)
    get_target_property(sources ${target} SOURCES)
    get_target_property(folder ${target} SOURCE_DIR)
    foreach(source IN LISTS sources)
      if(NOT IS_ABSOLUTE "${source}")
        set(source "${folder}/${source}")
      endif()
      file(RELATIVE_PATH relative "${CMAKE_SOURCE_DIR}" "${source}")
      list(APPEND ui_sources "${relative}")
    endforeach()
  endforeach()
  list(SORT ui_sources)
  list(JOIN ui_sources "\n" ui_text)
  set(VELKOR_UI_SOURCES_FILE "${CMAKE_BINARY_DIR}/include_check/ui_sources.txt")
  file(WRITE "${VELKOR_UI_SOURCES_FILE}" "${ui_text}\n")
  execute_process(COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/check_includes.py
                          --ui-sources ${VELKOR_UI_SOURCES_FILE} ${CMAKE_SOURCE_DIR}
                  RESULT_VARIABLE status OUTPUT_VARIABLE report ERROR_VARIABLE report)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "includes that point up the layers:\n${report}")
  endif()
endfunction()
