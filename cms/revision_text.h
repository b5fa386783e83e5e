#pragma once
// The text of one revision of a working file's archive, read without changing anything
// (no lock, no log line), for comparisons and for getting every revision.
#include <string>

#include "cms/cms_session.h"

// The revision's full text (LF line breaks); false, reported, when the archive or the
// revision cannot be read.
bool ReadRevisionText(CmsSession& session, const std::string& work_file, const std::string& revision,
                      std::string& text);

// The name a revision is got under beside its working file: "hello_1.2.c" for hello.c.
std::string RevisionFileName(const std::string& work_file, const std::string& revision);
