#pragma once
// The archive information and revision list of one module, from which revisions are got
// (one, or every one beside the working file) and compared (a revision with the working
// file as it stands, or two revisions with each other) in the diff dialog.
#include <string>

struct CmsTarget;

void ShowRevisionDialog(const char* title, CmsTarget& target);

// One revision of the module picked from its list; false when cancelled.
bool PickRevision(CmsTarget& target, std::string& number);

// Dialog and control ids, for whoever drives the dialog.
enum : int { kRevInfo = 100, kRevList = 101, kRevDetail = 102, kRevGet = 103, kRevDiff = 104, kRevGetAll = 105,
             kRevAuthor = 110, kRevState = 111, kRevSelect = 112, kRevRevisions = 113, kRevDates = 114 };
