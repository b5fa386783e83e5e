# The archive reader with put, get and delete under libFuzzer, AddressSanitizer and UBSan.
# libFuzzer needs clang: where it is installed the fuzzer is built with it and run for a
# bounded time from the seed archives; new inputs it finds go to the build tree.
find_program(MORLA_CLANGXX NAMES clang++ clang++-14)
if(MORLA_CLANGXX)
  file(GLOB CMS_FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/cms/*.cpp)
  list(FILTER CMS_FUZZ_SOURCES EXCLUDE REGEX "_w32\\.cpp$")
  # The project-wide operations, a function's history and the revision selection read projects,
  # C sources and user input: not part of the archive code.
  list(FILTER CMS_FUZZ_SOURCES EXCLUDE REGEX "(project_revisions|function_history|revision_selection)\\.cpp$")
  list(APPEND CMS_FUZZ_SOURCES ${CMAKE_SOURCE_DIR}/tests/cms/archive_fuzz.cpp ${CMAKE_SOURCE_DIR}/shell/report.cpp
       ${CMAKE_SOURCE_DIR}/shell/format_buffer.cpp ${CMAKE_SOURCE_DIR}/shell/message_table.cpp
       ${CMAKE_SOURCE_DIR}/editor/disk_name.cpp)
  file(GLOB CMS_FUZZ_HEADERS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/cms/*.h ${CMAKE_SOURCE_DIR}/shell/*.h
       ${CMAKE_SOURCE_DIR}/editor/disk_name.h ${CMAKE_SOURCE_DIR}/*/messages.inc)
  set(CMS_FUZZER ${CMAKE_BINARY_DIR}/fuzz/cms_archive_fuzzer)
  add_custom_command(OUTPUT ${CMS_FUZZER}
    COMMAND ${MORLA_CLANGXX} -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all
            -I${CMAKE_SOURCE_DIR} ${CMS_FUZZ_SOURCES} -o ${CMS_FUZZER}
    DEPENDS ${CMS_FUZZ_SOURCES} ${CMS_FUZZ_HEADERS}
    COMMENT "Building the CMS archive fuzzer with clang")
  add_custom_target(fuzz_cms_archive ALL DEPENDS ${CMS_FUZZER})
  set(CMS_FUZZ_CORPUS ${CMAKE_BINARY_DIR}/fuzz/cms_corpus)
  set(CMS_FUZZ_ARTIFACTS ${CMAKE_BINARY_DIR}/fuzz/cms_artifacts/)
  add_test(NAME cms.fuzz_archive
    COMMAND sh -c "mkdir -p '${CMS_FUZZ_CORPUS}' '${CMS_FUZZ_ARTIFACTS}' && exec '${CMS_FUZZER}' -max_total_time=20 -timeout=10 -rss_limit_mb=2048 -max_len=8192 -dict='${CMAKE_SOURCE_DIR}/tests/cms/fuzz_archive.dict' -artifact_prefix='${CMS_FUZZ_ARTIFACTS}' '${CMS_FUZZ_CORPUS}' '${CMAKE_SOURCE_DIR}/tests/cms/fuzz_seeds'")
endif()

# Readers of patch scripts and edit scripts under AddressSanitizer and UBSan.
morla_asan_test(test_cms_patch_asan ${CMAKE_SOURCE_DIR}/tests/cms/patch_mutation.cpp)
add_test(NAME cms.patch_asan COMMAND test_cms_patch_asan WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
