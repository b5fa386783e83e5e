#pragma once
// The texts of the "Program information" pages: the executable with its modules, the
// loaded DLLs, the threads and child processes, and the windows of the program; and the
// information box on the function at an address.
#include <cstdint>
#include <string>
#include <vector>

#include "debugger/debug_session.h"

struct ThreadShown {
    uint32_t id = 0, local_base = 0;
    bool stopped = false;
};

struct ChildShown {
    uint32_t process_id = 0, main_thread_id = 0;
    bool finished = false;
};

std::vector<std::string> ExecutablePage(const DebugSession& s);
std::vector<std::string> DllsPage(const DebugImage& image);
std::vector<std::string> ThreadsPage(uint32_t main_thread, const std::vector<ThreadShown>& threads,
                                     const std::vector<ChildShown>& children);
std::string WindowsHeader();
std::string WindowRow(uint32_t handle, const std::string& class_name, int left, int top, int right, int bottom);
// "Procedure %s, address 0x%x\nModule %s" for the function holding the address; outside
// any function, the import stub's name or "unknown" with the address itself.
std::string FunctionInformation(const DebugImage& image, uint32_t address);
