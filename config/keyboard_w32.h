#pragma once
// Command 1248, "Customize the keyboard": binds commands of the key table to other keys.
// Accepted changes take effect at once and are stored as the changed rows (Accel%d).
void InstallKeyboardDialog();
