#pragma once
// CMS operations over a set of modules: the newest revision of an archive read from its
// first lines, getting a release or every module, finding the modules whose working file
// differs from their newest revision and putting them. Each per-file failure asks
// whether to go on; the files already done stay done.
#include <functional>
#include <string>
#include <vector>

#include "cms/cms_session.h"
#include "project/releases.h"

// The head's number from the "Head" entry that follows the signature; false with
// "Incorrect signature in file %s" or "Missing signature" in message.
bool NewestRevision(const std::string& archive_path, std::string& number, std::string& message);

// Gets each module of the release at its revision; the number of files got.
int GetRelease(CmsSession& session, const Release& release);

// Gets each module at its newest revision into target_dir ("%s\%s"); the number got.
int GetAllModules(CmsSession& session, const std::vector<std::string>& modules, const std::string& target_dir);

// The modules whose working file differs from the newest revision, or that have no
// archive; progress is told each module's name. stopped is set when the user stopped.
std::vector<std::string> ModulesNeedingUpdate(CmsSession& session, const std::vector<std::string>& modules,
                                              const std::function<void(const std::string&)>& progress, bool& stopped);

// Puts each module, keeping its working file, with the log "Saved by %s  %s."; the number put.
int PutModules(CmsSession& session, const std::vector<std::string>& modules);

// The modules of a release dialog: each module with an archive and its newest revision.
// Modules whose archive cannot be read are reported and left out.
std::vector<std::pair<std::string, std::string>> ModulesWithRevisions(CmsSession& session,
                                                                        const std::vector<std::string>& modules);
