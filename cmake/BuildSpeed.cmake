# How the build is made quick; what it builds is left as it is.
#
#   VELKOR_FAST_LINKER          link with mold, else lld, when the system has one that works with the compiler
#   VELKOR_PRECOMPILED_HEADERS  the third-party and standard headers are parsed once per family of targets
#   VELKOR_UNITY_BUILD          the sources of a target are compiled a batch at a time, one translation unit each
#
# Unity batches: a batch parses our own headers and instantiates the templates they share once, where one file at a
# time repeats that work per file. Sources whose file-local names (anonymous namespaces, statics, aliases, macros)
# meet go to different batches, and a source that includes Xlib is compiled alone (see scripts/unity-batches.py).
#
# Precompiled headers: each target made by velkor_core_library, velkor_ui_library or velkor_test reuses the header
# set of its family, chosen from what it links: library or program (gcc refuses a header compiled for the other
# one's -fPIC / -fPIE), Qt Widgets, Qt Core alone (a program linking Qt is built with Qt's -fPIC) or no Qt, the vexo_pb
# messages or not, gtest/gmock or not, -pthread or not (which defines _REENTRANT; pkg-config packages add it). A
# family's header set is
# compiled once, in a small target of its own (velkor_pch_<family>) that links the same libraries. Only headers
# from outside the project go in: a change to one of ours rebuilds only what includes it.
#
# gcc 12 drops the diagnostic pragmas of headers it reads from a precompiled header set, among them libstdc++'s own in
# char_traits.h that silence its known false string overflows (-Warray-bounds, -Wstringop-overread/-overflow). The
# places that meet them silence them themselves (Platform/StringFalsePositives.h); as a new one may show up wherever
# the batches change, those three stay warnings, not errors, for a target that uses a header set.
#
# With gcc only: gcc passes over a header set whose macros the target defines differently and parses the headers
# instead, where clang stops with an error, and the targets of one family differ in macros of their own (the
# sanitizer builds use clang).

option(VELKOR_FAST_LINKER "Link with mold or lld when one is installed" ON)
option(VELKOR_PRECOMPILED_HEADERS "Precompile the library headers once per family of targets" ON)
option(VELKOR_UNITY_BUILD "Compile the sources of each target in batches" ON)
set(VELKOR_UNITY_BATCH_SIZE 8 CACHE STRING "Sources per unity batch")

if(VELKOR_FAST_LINKER)
  include(CheckLinkerFlag)
  foreach(linker mold lld)
    check_linker_flag(CXX -fuse-ld=${linker} VELKOR_LINKER_${linker}_WORKS)
    if(VELKOR_LINKER_${linker}_WORKS)
      add_link_options(-fuse-ld=${linker})
      message(STATUS "Linker: ${linker}")
      break()
    endif()
  endforeach()
endif()

set_property(GLOBAL PROPERTY VELKOR_PCH_TARGETS "")

# Registers a target for the header set of its family (velkor_precompile_headers picks the family).
function(velkor_uses_precompiled_headers target)
  set_property(GLOBAL APPEND PROPERTY VELKOR_PCH_TARGETS ${target})
endfunction()

set(VELKOR_PCH_STANDARD
  <algorithm> <array> <atomic> <chrono> <condition_variable> <cstdint> <cstring> <deque> <filesystem> <functional>
  <map> <memory> <mutex> <optional> <set> <sstream> <string> <string_view> <thread> <unordered_map> <unordered_set>
  <utility> <variant> <vector>
)
set(VELKOR_PCH_QT
  <QApplication> <QColor> <QFont> <QFontMetrics> <QGraphicsEffect> <QHBoxLayout> <QImage> <QLabel> <QLineEdit>
  <QMenu> <QMouseEvent> <QObject> <QPainter> <QPixmap> <QPointer> <QPushButton> <QScrollArea> <QString>
  <QTextLayout> <QTimer> <QVBoxLayout> <QWidget>
)
set(VELKOR_PCH_GTEST <gtest/gtest.h> <gmock/gmock.h>)

# The generated message headers of the whole schema.
file(GLOB _velkor_protos RELATIVE ${CMAKE_SOURCE_DIR}/Proto/vexo_pb ${CMAKE_SOURCE_DIR}/Proto/vexo_pb/*.proto)
set(VELKOR_PCH_PROTO <google/protobuf/message.h>)
foreach(proto IN LISTS _velkor_protos)
  string(REGEX REPLACE "\\.proto$" ".pb.h" header "${proto}")
  list(APPEND VELKOR_PCH_PROTO "<vexo_pb/${header}>")
endforeach()

# True when the target compiles with _REENTRANT defined, by -pthread or -D_REENTRANT: its own options or the usage
# requirements of what it links (a pkg-config package's). gcc takes a header set only with the same macros.
function(_velkor_compiles_with_pthread target out)
  set(reentrant "(^|;)(-pthread|-D_REENTRANT)(;|$)")
  set(result OFF)
  get_target_property(options ${target} COMPILE_OPTIONS)
  get_target_property(todo ${target} LINK_LIBRARIES)
  if(options MATCHES "${reentrant}")
    set(result ON)
  endif()
  set(seen "")
  while(todo AND NOT result)
    list(POP_FRONT todo current)
    if(current MATCHES "^\\$<LINK_ONLY:" OR current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    # A package's imported target is seen only in the folder that found it; its flags are in the cache.
    if(current MATCHES "^PkgConfig::(.+)$")
      if("$CACHE{${CMAKE_MATCH_1}_CFLAGS_OTHER}" MATCHES "${reentrant}")
        set(result ON)
        break()
      endif()
    endif()
    if(NOT TARGET ${current})
      continue()
    endif()
    get_target_property(aliased ${current} ALIASED_TARGET)
    if(aliased)
      list(APPEND todo ${aliased})
      continue()
    endif()
    get_target_property(options ${current} INTERFACE_COMPILE_OPTIONS)
    if(options MATCHES "${reentrant}")
      set(result ON)
    endif()
    get_target_property(deps ${current} INTERFACE_LINK_LIBRARIES)
    if(deps)
      list(APPEND todo ${deps})
    endif()
  endwhile()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# The target that compiles a family's header set; programs' families get a program, libraries' a library.
function(_velkor_pch_donor family program qt qtcore proto gtest pthread)
  set(donor velkor_pch_${family})
  if(TARGET ${donor})
    return()
  endif()
  set(anchor ${CMAKE_BINARY_DIR}/pch/${family}.cpp)
  set(headers ${VELKOR_PCH_STANDARD})
  set(libs "")
  if(qt)
    list(APPEND headers ${VELKOR_PCH_QT})
    list(APPEND libs Qt6::Widgets)
  elseif(qtcore)
    # Only for Qt's compile flags: the headers stay the standard ones.
    list(APPEND libs Qt6::Core)
  endif()
  if(proto)
    list(APPEND headers ${VELKOR_PCH_PROTO})
    list(APPEND libs velkor_proto_generated)
  endif()
  if(gtest)
    list(APPEND headers ${VELKOR_PCH_GTEST})
    list(APPEND libs GTest::gmock GTest::gtest)
  endif()
  if(program)
    file(CONFIGURE OUTPUT ${anchor} CONTENT "int main() { return 0; }\n")
    add_executable(${donor} ${anchor})
  else()
    file(CONFIGURE OUTPUT ${anchor} CONTENT "// Only the precompiled headers of the family are built here.\n")
    add_library(${donor} STATIC ${anchor})
  endif()
  target_link_libraries(${donor} PRIVATE ${libs})
  if(pthread)
    target_compile_options(${donor} PRIVATE -pthread)
  endif()
  velkor_warnings(${donor})
  list(TRANSFORM headers PREPEND "$<$<COMPILE_LANGUAGE:CXX>:")
  list(TRANSFORM headers APPEND ">")
  target_precompile_headers(${donor} PRIVATE ${headers})
endfunction()

# Called once every target exists: each registered target reuses its family's header set.
function(velkor_precompile_headers)
  if(NOT VELKOR_PRECOMPILED_HEADERS OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    return()
  endif()
  get_property(targets GLOBAL PROPERTY VELKOR_PCH_TARGETS)
  list(REMOVE_DUPLICATES targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      set(program ON)
      set(family program)
    elseif(type STREQUAL "STATIC_LIBRARY" OR type STREQUAL "OBJECT_LIBRARY")
      set(program OFF)
      set(family library)
    else()
      continue()
    endif()
    get_target_property(own ${target} PRECOMPILE_HEADERS)
    get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
    if(own OR reused)
      continue()
    endif()
    _velkor_link_closure(${target} closure)
    set(qt OFF)
    set(qtcore OFF)
    set(proto OFF)
    set(gtest OFF)
    if("Qt6::Widgets" IN_LIST closure)
      set(qt ON)
      string(APPEND family _qt)
    elseif("Qt6::Core" IN_LIST closure)
      set(qtcore ON)
      string(APPEND family _qtcore)
    endif()
    if("velkor_proto_generated" IN_LIST closure)
      set(proto ON)
      string(APPEND family _proto)
    endif()
    if("GTest::gtest" IN_LIST closure OR "GTest::gmock" IN_LIST closure)
      set(gtest ON)
      string(APPEND family _gtest)
    endif()
    _velkor_compiles_with_pthread(${target} pthread)
    if(pthread)
      string(APPEND family _pthread)
    endif()
    _velkor_pch_donor(${family} ${program} ${qt} ${qtcore} ${proto} ${gtest} ${pthread})
    target_precompile_headers(${target} REUSE_FROM velkor_pch_${family})
    # A target whose flags still change what the set was compiled with parses the headers as text: gcc's notice of
    # that is no error.
    target_compile_options(${target} PRIVATE
      -Wno-error=array-bounds -Wno-error=stringop-overread -Wno-error=stringop-overflow -Wno-error=invalid-pch)
  endforeach()
endfunction()

# Compiles a target's sources in unity batches; velkor_unity_batches draws them once every target exists.
function(velkor_unity_build target)
  if(NOT VELKOR_UNITY_BUILD)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  # gcc takes every file of a batch after the first for a header, and warns of each test fixture kept in an anonymous
  # namespace, which is right in a file of its own.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  set_property(GLOBAL APPEND PROPERTY VELKOR_UNITY_TARGETS ${target})
endfunction()

# The batches come from scripts/unity-batches.py, which keeps apart sources whose file-local names meet. A name
# added later that meets another in its batch shows as a redefinition: configuring again draws the batches anew.
function(velkor_unity_batches)
  if(NOT VELKOR_UNITY_BUILD)
    return()
  endif()
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  get_property(targets GLOBAL PROPERTY VELKOR_UNITY_TARGETS)
  set(manifest "")
  foreach(target IN LISTS targets)
    get_target_property(sources ${target} SOURCES)
    get_target_property(folder ${target} SOURCE_DIR)
    foreach(source IN LISTS sources)
      string(APPEND manifest "${target}\t${folder}\t${source}\n")
    endforeach()
  endforeach()
  set(manifest_file ${CMAKE_BINARY_DIR}/unity/sources.txt)
  set(batches_file ${CMAKE_BINARY_DIR}/unity/batches.cmake)
  file(WRITE ${manifest_file} "${manifest}")
  execute_process(COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/unity-batches.py ${manifest_file}
                          ${batches_file} ${VELKOR_UNITY_BATCH_SIZE}
                  RESULT_VARIABLE status ERROR_VARIABLE report)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "drawing the unity batches failed:\n${report}")
  endif()
  include(${batches_file})
endfunction()
