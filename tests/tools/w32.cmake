# The binary tools' Wine tests read objects compiled here by the cross compiler, and write
# the debugger's fixture program with its generator.
set(TOOLS_W32_FIXTURE_DIR ${CMAKE_BINARY_DIR}/fixtures/tools)
set(TOOLS_W32_OBJECTS ${TOOLS_W32_FIXTURE_DIR}/callee.obj ${TOOLS_W32_FIXTURE_DIR}/caller.obj)
set(TOOLS_OBJECT_SOURCES ${CMAKE_SOURCE_DIR}/tests/tools/objects)
add_custom_command(OUTPUT ${TOOLS_W32_OBJECTS}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TOOLS_W32_FIXTURE_DIR}
    COMMAND ${CMAKE_C_COMPILER} -c -fcommon -ffunction-sections ${TOOLS_OBJECT_SOURCES}/callee.c
            -o ${TOOLS_W32_FIXTURE_DIR}/callee.obj
    COMMAND ${CMAKE_C_COMPILER} -c -fcommon ${TOOLS_OBJECT_SOURCES}/caller.c -o ${TOOLS_W32_FIXTURE_DIR}/caller.obj
    DEPENDS ${TOOLS_OBJECT_SOURCES}/callee.c ${TOOLS_OBJECT_SOURCES}/caller.c
    COMMENT "Compiling the object-file fixtures for the Wine tests")
add_custom_target(tools_w32_fixtures ALL DEPENDS ${TOOLS_W32_OBJECTS})

include(${CMAKE_SOURCE_DIR}/tests/debugger/fixture_gen/sources.cmake)
function(tools_w32_fixtures_for_tests)
  if(TARGET w32test_tools)
    add_dependencies(w32test_tools tools_w32_fixtures)
    target_sources(w32test_tools PRIVATE ${DEBUGGER_FIXTURE_GEN})
    target_compile_definitions(w32test_tools PRIVATE TOOLS_W32_FIXTURE_DIR="${TOOLS_W32_FIXTURE_DIR}")
  endif()
endfunction()
cmake_language(DEFER CALL tools_w32_fixtures_for_tests)
