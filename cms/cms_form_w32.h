#pragma once
// The plain request dialogs of the CMS commands: a few lines of information, labelled
// text fields and check boxes, OK and Cancel. Fields hold the defaults and the answers.
#include <functional>
#include <string>
#include <vector>

// Offers a value for a field from a list: given the texts the fields hold now, fills
// `value` and answers true, or false when nothing was picked.
using FormPicker = std::function<bool(const std::vector<std::string>& fields, std::string& value)>;

struct FormText {
    const char* label;
    std::string* text;
    bool multiline = false;
    FormPicker pick;  // when set, a "..." button beside the field runs it
};

struct FormCheck {
    const char* label;
    bool* value;
};

// False on Cancel; the answers are then left as they were.
bool RunForm(const char* title, const std::string& information, const std::vector<FormText>& texts,
             const std::vector<FormCheck>& checks);
