#pragma once
// How a file's name is shown in window titles: relative to the working directory when
// the file lies below it, lower-cased, so one file always reads the same however it was
// named ("Z:\TMP\MAIN.C", "z:\tmp\main.c").
#include <string>

std::string ShownFileName(const std::string& name, const std::string& working_directory);
