#pragma once
// The semaphore file of an archive: one line "%s|%s|%s\n" (user, archive, date) that every
// reader of it knows, then "process %lu on %s\n" (the process and the machine that made it),
// so that a semaphore left behind by a program that ended can be told from a live one.
#include <string>

#include "cms/cms_session.h"

struct SemaphoreHolder {
    std::string user, archive, date;
    unsigned long process = 0;  // 0 when the file does not say
    std::string host;
};

std::string SemaphoreText(const CmsSession& session, const std::string& archive_path);
SemaphoreHolder ParseSemaphore(const std::string& text);

// True only when the holder ran on this machine and its process is known to have ended.
bool HolderHasEnded(const CmsSession& session, const SemaphoreHolder& holder);

// "CMS file %s is in use", with who holds it and since when when the file says.
std::string InUseMessage(const std::string& archive_path, const SemaphoreHolder& holder);
