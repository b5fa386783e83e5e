# The function scanners and the project-file reader over mutated input, under AddressSanitizer
# and UBSan.
morla_asan_test(test_readers_asan ${CMAKE_SOURCE_DIR}/tests/analysis/scanner_mutation_test.cpp)
add_test(NAME analysis.asan_mutations COMMAND test_readers_asan)
