# The editor's tests built with AddressSanitizer and UBSan over their own instrumented
# copy of the code they use. The block allocator then poisons the blocks it holds free,
# so a pointer left on a freed line (a view, a bookmark, a cache) fails the test.
set(EDITOR_ASAN_SOURCES)
foreach(f shell editor analysis)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${f}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "_w32\\.cpp$")
  list(APPEND EDITOR_ASAN_SOURCES ${srcs})
endforeach()
morla_test_sources(editor _test.cpp EDITOR_ASAN_TESTS)
file(GLOB EDITOR_ASAN_SUPPORT CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/*.cpp)
list(FILTER EDITOR_ASAN_SUPPORT EXCLUDE REGEX "_w32\\.cpp$")
add_executable(test_editor_asan ${EDITOR_ASAN_TESTS} ${EDITOR_ASAN_SOURCES} ${EDITOR_ASAN_SUPPORT})
target_include_directories(test_editor_asan PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_definitions(test_editor_asan PRIVATE MORLA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
target_compile_options(test_editor_asan PRIVATE -fsanitize=address,undefined -fno-sanitize-recover=all
                       -fno-omit-frame-pointer)
target_link_options(test_editor_asan PRIVATE -fsanitize=address,undefined)
target_link_libraries(test_editor_asan PRIVATE GTest::gtest_main Threads::Threads)
add_test(NAME editor.asan COMMAND test_editor_asan WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
