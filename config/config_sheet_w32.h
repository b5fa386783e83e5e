#pragma once
// The configuration sheets: command 1119 and the sheet of a new project.

struct Project;

// "Compiler system configuration": the compiler, linker and debugger pages for a project
// being created; true when accepted (accepting the defaults unchanged goes on too).
bool NewProjectConfiguration(Project& project);

// Command 1119, "Configuration of Morla".
void InstallConfigurationSheet();
