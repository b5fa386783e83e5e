# The function scanners and the project-file reader over mutated input, built with
# AddressSanitizer and UBSan: their sources are compiled into the test itself so that
# every read is instrumented.
set(READER_SOURCES
    analysis/c_scanner.cpp analysis/char_reader.cpp analysis/preprocessor_nesting.cpp analysis/function_index.cpp
    analysis/language.cpp analysis/source_lines.cpp analysis/fortran_scanner.cpp analysis/pascal_scanner.cpp
    analysis/pattern_scanner.cpp project/prj_file.cpp project/project.cpp config/store.cpp config/store_backend.cpp
    config/memory_store.cpp config/compiler_root.cpp config/project_section.cpp config/value_formats.cpp
    config/config_lists.cpp editor/safe_file.cpp editor/regex_compile.cpp editor/regex_execute.cpp
    editor/text_search.cpp shell/report.cpp shell/format_buffer.cpp shell/message_table.cpp
    tests/support/recorded_reports.cpp tests/analysis/scanner_mutation_test.cpp)
list(TRANSFORM READER_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/)
add_executable(test_readers_asan ${READER_SOURCES})
target_include_directories(test_readers_asan PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_definitions(test_readers_asan PRIVATE MORLA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
target_compile_options(test_readers_asan PRIVATE -fsanitize=address,undefined -fno-sanitize-recover=all
                       -fno-omit-frame-pointer)
target_link_options(test_readers_asan PRIVATE -fsanitize=address,undefined)
target_link_libraries(test_readers_asan PRIVATE GTest::gtest_main Threads::Threads)
add_test(NAME analysis.asan_mutations COMMAND test_readers_asan)
