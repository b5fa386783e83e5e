# The editor's tests under AddressSanitizer and UBSan. The block allocator then poisons the
# blocks it holds free, so a pointer left on a freed line (a view, a bookmark, a cache)
# fails the test.
morla_test_sources(editor _test.cpp EDITOR_ASAN_TESTS)
morla_asan_test(test_editor_asan ${EDITOR_ASAN_TESTS})
add_test(NAME editor.asan COMMAND test_editor_asan WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
