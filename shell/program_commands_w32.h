#pragma once
// Shell commands that run programs, change the directory, arrange windows and open help.
void RunProgramCommand();        // 1124
void HelpIndexCommand();         // 14000, the program's own help file
void DocumentationHelpCommand(); // 1247, the configured help file at its contents
// At exit: tells help to quit when it was opened.
void QuitHelp();

void InstallProgramCommands();   // 1159, 1254 and the commands of tools not installed
void InstallHelpCommands();      // 1296
// The Help popup carries 1247 under the configured help file's short name, when one is set.
void UpdateDocumentationHelpItem();
