# The debugger's fixtures: a generator of the project's own writes small i386 PE images
# with CodeView 4 debug information into the build tree at build time.
include(${CMAKE_SOURCE_DIR}/tests/debugger/fixture_gen/sources.cmake)
add_library(debugger_fixture_gen STATIC ${DEBUGGER_FIXTURE_GEN})
target_include_directories(debugger_fixture_gen PUBLIC ${CMAKE_SOURCE_DIR})

add_executable(make_debug_fixtures ${CMAKE_SOURCE_DIR}/tests/debugger/fixture_gen/make_debug_fixtures.cpp)
target_link_libraries(make_debug_fixtures PRIVATE debugger_fixture_gen)

set(DEBUGGER_FIXTURE_DIR ${CMAKE_BINARY_DIR}/fixtures/debugger)
set(DEBUGGER_FIXTURE_FILES fixture.exe fixdll1.dll fixdll2.dll nosyms.exe dbgsect.exe fortran.exe
    main.c util.c dll1.c dll2.c loop.exe noexit.exe avcaught.exe avfatal.exe divzero.exe output.exe threads.exe
    callback.exe recurse.exe spawn.exe jit.exe values.exe overflow.exe sleeper.exe loop.c noexit.c avcaught.c
    avfatal.c divzero.c output.c threads.c callback.c recurse.c spawn.c jit.c values.c overflow.c sleeper.c
    hotloop.exe hotloop.c)
list(TRANSFORM DEBUGGER_FIXTURE_FILES PREPEND ${DEBUGGER_FIXTURE_DIR}/)
add_custom_command(OUTPUT ${DEBUGGER_FIXTURE_FILES}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${DEBUGGER_FIXTURE_DIR}
    COMMAND make_debug_fixtures ${DEBUGGER_FIXTURE_DIR}
    DEPENDS make_debug_fixtures
    COMMENT "Writing the debugger fixtures")
add_custom_target(debugger_fixtures ALL DEPENDS ${DEBUGGER_FIXTURE_FILES})

if(TARGET test_debugger)
  add_dependencies(test_debugger debugger_fixtures)
  target_sources(test_debugger PRIVATE ${CMAKE_SOURCE_DIR}/tests/debugger/dbginfo_fixture.cpp
                 ${CMAKE_SOURCE_DIR}/tests/debugger/value_fixture.cpp)
  target_link_libraries(test_debugger PRIVATE debugger_fixture_gen)
  target_compile_definitions(test_debugger PRIVATE DEBUGGER_FIXTURE_DIR="${DEBUGGER_FIXTURE_DIR}")
endif()

# The reader over mutated fixtures and hostile images, under AddressSanitizer and UBSan.
morla_asan_test(test_debugger_asan
    ${CMAKE_SOURCE_DIR}/tests/debugger/dbginfo_mutation_test.cpp ${CMAKE_SOURCE_DIR}/tests/debugger/dbginfo_hostile_test.cpp
    ${CMAKE_SOURCE_DIR}/tests/debugger/dbginfo_fixture.cpp ${DEBUGGER_FIXTURE_GEN})
add_test(NAME debugger.asan_mutations COMMAND test_debugger_asan)

# The value formatter and evaluator over damaged type records.
morla_asan_test(test_values_asan ${CMAKE_SOURCE_DIR}/tests/debugger/values_mutation_test.cpp
    ${CMAKE_SOURCE_DIR}/tests/debugger/value_fixture.cpp)
add_test(NAME debugger.values_asan_mutations COMMAND test_values_asan)

# The benchmark writes its large program with the same generator.
function(debugger_link_bench)
  if(TARGET dbginfo_bench)
    target_link_libraries(dbginfo_bench PRIVATE debugger_fixture_gen)
  endif()
  if(TARGET values_bench)
    target_sources(values_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests/debugger/value_fixture.cpp)
  endif()
endfunction()
cmake_language(DEFER CALL debugger_link_bench)
