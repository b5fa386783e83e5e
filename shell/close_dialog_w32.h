#pragma once
// Lists every modified document in one dialog before the program closes, a project
// changes or a build starts: save them all, go on without saving, or cancel. False when
// the user cancels or a save fails. When `closing`, "Don't save" also drops the
// modifications, as their windows close; otherwise the documents stay modified.
bool AskToSaveModifiedDocuments(bool closing = true);

// Saves every modified document; false when a save failed (reported).
bool SaveModifiedDocuments();
