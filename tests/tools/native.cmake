# Object files for the cross reference's tests, built by the cross compiler at build time:
# two objects where one calls the other, the program and DLL linked from them, and the
# DLL's import library.
find_program(TOOLS_MINGW_GCC i686-w64-mingw32-gcc)
set(TOOLS_FIXTURE_DIR ${CMAKE_BINARY_DIR}/fixtures/tools)
set(TOOLS_OBJECT_SOURCES ${CMAKE_SOURCE_DIR}/tests/tools/objects)
set(TOOLS_FIXTURE_FILES ${TOOLS_FIXTURE_DIR}/callee.o ${TOOLS_FIXTURE_DIR}/caller.o ${TOOLS_FIXTURE_DIR}/prog.exe
    ${TOOLS_FIXTURE_DIR}/callee.dll ${TOOLS_FIXTURE_DIR}/libcallee.a)
add_custom_command(OUTPUT ${TOOLS_FIXTURE_FILES}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TOOLS_FIXTURE_DIR}
    COMMAND ${TOOLS_MINGW_GCC} -c -fcommon -ffunction-sections ${TOOLS_OBJECT_SOURCES}/callee.c -o ${TOOLS_FIXTURE_DIR}/callee.o
    COMMAND ${TOOLS_MINGW_GCC} -c -fcommon ${TOOLS_OBJECT_SOURCES}/caller.c -o ${TOOLS_FIXTURE_DIR}/caller.o
    COMMAND ${TOOLS_MINGW_GCC} -o ${TOOLS_FIXTURE_DIR}/prog.exe ${TOOLS_FIXTURE_DIR}/caller.o ${TOOLS_FIXTURE_DIR}/callee.o
    COMMAND ${TOOLS_MINGW_GCC} -shared -o ${TOOLS_FIXTURE_DIR}/callee.dll ${TOOLS_FIXTURE_DIR}/callee.o
            -Wl,--out-implib,${TOOLS_FIXTURE_DIR}/libcallee.a
    DEPENDS ${TOOLS_OBJECT_SOURCES}/callee.c ${TOOLS_OBJECT_SOURCES}/caller.c
    COMMENT "Compiling the object-file fixtures")
add_custom_target(tools_fixtures ALL DEPENDS ${TOOLS_FIXTURE_FILES})

# The tests compare the reader with the cross binutils on the same files.
find_program(TOOLS_MINGW_NM i686-w64-mingw32-nm)
find_program(TOOLS_MINGW_OBJDUMP i686-w64-mingw32-objdump)
set(TOOLS_FIXTURE_DEFINITIONS TOOLS_FIXTURE_DIR="${TOOLS_FIXTURE_DIR}" TOOLS_NM="${TOOLS_MINGW_NM}"
    TOOLS_OBJDUMP="${TOOLS_MINGW_OBJDUMP}")

if(TARGET test_tools)
  add_dependencies(test_tools tools_fixtures debugger_fixtures)
  target_link_libraries(test_tools PRIVATE debugger_fixture_gen)
  target_compile_definitions(test_tools PRIVATE ${TOOLS_FIXTURE_DEFINITIONS}
                             DEBUGGER_FIXTURE_DIR="${CMAKE_BINARY_DIR}/fixtures/debugger")
endif()

# The object reader and the executable reports over mutated files, under AddressSanitizer and UBSan.
morla_asan_test(test_tools_asan
    ${CMAKE_SOURCE_DIR}/tests/tools/coff_mutation_test.cpp ${CMAKE_SOURCE_DIR}/tests/tools/exe_mutation_test.cpp)
add_dependencies(test_tools_asan tools_fixtures)
target_compile_definitions(test_tools_asan PRIVATE ${TOOLS_FIXTURE_DEFINITIONS})
add_test(NAME tools.asan_mutations COMMAND test_tools_asan)
