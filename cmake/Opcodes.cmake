# The GNU opcodes library (GPL-3.0-or-later), the debugger's i386 disassembler: the
# system's copy natively; for Win32 a static copy cross-built once into the build tree.
add_library(morla_opcodes INTERFACE)
if(WIN32)
  set(MORLA_OPCODES_DIR ${CMAKE_BINARY_DIR}/opcodes-w32)
  if(NOT EXISTS ${MORLA_OPCODES_DIR}/lib/libopcodes.a OR NOT EXISTS ${MORLA_OPCODES_DIR}/lib/libiberty.a)
    message(STATUS "Cross-building libopcodes into ${MORLA_OPCODES_DIR}")
    execute_process(COMMAND nice ${CMAKE_SOURCE_DIR}/scripts/build-opcodes-w32.sh ${CMAKE_BINARY_DIR} RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "The cross-build of libopcodes failed (scripts/build-opcodes-w32.sh)")
    endif()
  endif()
  # libbfd is not built: the one function of it that libopcodes calls (to report an
  # architecture it was not built for) writes to standard error.
  file(WRITE ${MORLA_OPCODES_DIR}/bfd_error_handler.c
       "#include <stdarg.h>\n#include <stdio.h>\n"
       "void _bfd_error_handler(const char* format, ...) {\n"
       "  va_list args;\n  va_start(args, format);\n  vfprintf(stderr, format, args);\n  va_end(args);\n}\n")
  add_library(morla_bfd_error STATIC ${MORLA_OPCODES_DIR}/bfd_error_handler.c)
  target_include_directories(morla_opcodes INTERFACE ${MORLA_OPCODES_DIR}/include)
  target_link_libraries(morla_opcodes INTERFACE ${MORLA_OPCODES_DIR}/lib/libopcodes.a ${MORLA_OPCODES_DIR}/lib/libiberty.a
                        morla_bfd_error)
else()
  find_path(MORLA_OPCODES_INCLUDE dis-asm.h REQUIRED)
  find_library(MORLA_OPCODES_LIB opcodes REQUIRED)
  target_include_directories(morla_opcodes INTERFACE ${MORLA_OPCODES_INCLUDE})
  target_link_libraries(morla_opcodes INTERFACE ${MORLA_OPCODES_LIB})
endif()
