#pragma once
// The texts of the "Program information" pages: the executable with its modules, the
// loaded DLLs, the threads and the windows of the program.
#include <cstdint>
#include <string>
#include <vector>

#include "debugger/debug_session.h"

struct ThreadShown {
    uint32_t id = 0, local_base = 0;
    bool stopped = false;
};

std::vector<std::string> ExecutablePage(const DebugSession& s);
std::vector<std::string> DllsPage(const DebugImage& image);
std::vector<std::string> ThreadsPage(uint32_t main_thread, const std::vector<ThreadShown>& threads);
std::string WindowsHeader();
std::string WindowRow(uint32_t handle, const std::string& class_name, int left, int top, int right, int bottom);
