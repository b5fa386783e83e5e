#pragma once
// The project-wide revision commands: save, get and show releases, get all modules into
// a directory, put the modules that need it, and the revision-history views of a module.
void InstallReleaseCommands();

// Dialog and control ids, for whoever drives the dialogs.
enum : int { kRelName = 120, kRelDescription = 121, kRelModules = 122, kRelExclude = 123, kRelRevision = 124,
             kRelList = 125, kRelDetail = 126, kRelFiles = 127 };
