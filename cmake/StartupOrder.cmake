# The functions the program runs from its start to its first paint (cmake/startup-functions.txt,
# written by scripts/startup-functions) are placed together at the end of its code, next to the
# call table (.plt) through which the start calls Qt, so that the start maps some 150 KiB of the
# program's code instead of nearly all of it: every page the start touches brings its 64 KiB
# neighbourhood in with it. This needs every function in a section of its own and a linker that
# orders sections by symbol (lld).
#
# The list names functions by their qualified names without parameter lists or template
# arguments (tools/codeorder/StartupKeys.h). The program's link runs through
# cmake/link-in-startup-order, which reads the symbols of the objects and static libraries on the
# link line, writes the build's ordering file (every other function first, then those the list
# names) and links with it; it runs whenever the link does. codeorder_tests fails when an entry
# names no function of the program or the listed ones do not end the code. Without lld, and in
# the Windows, sanitizer and fuzz builds, the program links as it always did.
include(CheckLinkerFlag)
set(sorvantine_startup_functions ${CMAKE_SOURCE_DIR}/cmake/startup-functions.txt)
set(sorvantine_order_startup OFF)
if(NOT WIN32 AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" AND NOT SORVANTINE_SANITIZE AND NOT SORVANTINE_FUZZ)
  check_linker_flag(CXX "-fuse-ld=lld" SORVANTINE_HAVE_LLD)
  if(SORVANTINE_HAVE_LLD AND CMAKE_NM)
    add_compile_options(-ffunction-sections)
    set(sorvantine_order_startup ON)
  endif()
endif()

# The program's link orders its code by the list (the tool is tools/codeorder).
function(sorvantine_order_startup_code target)
  if(NOT sorvantine_order_startup)
    return()
  endif()
  set(tool ${CMAKE_BINARY_DIR}/bin/sorvantine_code_order)
  set(launcher ${CMAKE_SOURCE_DIR}/cmake/link-in-startup-order)
  set_target_properties(
    ${target} PROPERTIES CXX_LINKER_LAUNCHER
                         "${launcher};${CMAKE_NM};${tool};${sorvantine_startup_functions};${CMAKE_CURRENT_BINARY_DIR}/${target}-startup-order.txt")
  target_link_options(${target} PRIVATE -fuse-ld=lld)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${sorvantine_startup_functions} ${launcher} ${tool})
  add_dependencies(${target} sorvantine_code_order)
endfunction()
