#pragma once
// The editor font, made from the configured face, height, weight, italic choice and
// pitch-and-family.
#include <windows.h>

#include "config/configuration.h"

// The configured font; a face the system does not have is replaced by a fixed-pitch one,
// with a message when `report`, so that the editor is never drawn in an unreadable font.
HFONT CreateEditorFont(const Configuration& config, bool report);

// Replaces the editor font with the configured one and repaints the editor windows.
void ApplyEditorFont();

// The output window's list takes the small font when "Use small fonts in output window" is
// on, the editor font otherwise.
void UpdateOutputListFont();
