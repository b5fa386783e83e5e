#pragma once
// Command 1257, the object-file cross reference: the module chooser, the "Obj Xref" window
// and its relation plot.
#include <windows.h>

#include <string>
#include <vector>

#include "tools/coff_object.h"

void ObjXrefCommand();

// The plot window "Obj Xref %s" over the objects, owned by the cross-reference window,
// which it tells with kMsgPlotClosed when it goes.
inline constexpr UINT kMsgPlotClosed = WM_APP + 2;
HWND OpenRelationPlot(HWND owner, const std::vector<ObjectInfo>* objects, const std::string& directory);
