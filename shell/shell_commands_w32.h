#pragma once
// The shell's own handler-table commands: the twins of shadowed key rows, the changes
// since the last save, calling the resource editor, the version box.
void InstallShellCommands();
