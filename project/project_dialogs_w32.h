#pragma once
// The small dialogs of the project commands, built in memory.
#include <windows.h>

#include <string>
#include <vector>

// Both are owned by `owner`, by default the frame.
// A list to choose from (title, the OK button's text); false on cancel or an empty choice.
bool ChooseFromList(const char* title, const char* button, const std::vector<std::string>& items, std::string& chosen,
                    HWND owner = nullptr);
// One line of text with a prompt; `text` holds the default and the answer. False on cancel.
bool AskText(const char* title, const char* prompt, std::string& text, HWND owner = nullptr);
