#pragma once
// The cross reference over the documents loaded in the editor: which are C files, their
// fresh function indexes with callees and callers, the call tree of a function and the
// call sites of a name. The line views stay valid until the next edit; the callees and
// callers live in the documents' function records until their next scan.
#include <string>
#include <vector>

#include "analysis/cross_reference.h"
#include "analysis/function_tree.h"

struct TextDocument;

struct CrossReference {
    std::vector<TextDocument*> documents;             // the C documents, in document order
    std::vector<std::vector<LineView>> lines;         // their text
    std::vector<XrefUnit> units;                      // one per document
};

// A document is a C file when its name ends in ".c" (without regard to case).
bool IsCFile(const TextDocument* doc);

// Rescans every C document (status "Morla C parser") and, with `with_calls`, computes
// the callees and callers of all their functions. Documents without functions are left
// out.
CrossReference BuildCrossReference(bool with_calls);

// The call tree of `name` over the cross reference.
TreeResult BuildDocumentTree(const CrossReference& xref, const std::string& name, FunctionTree* tree);

// The call sites of `name` in every function of the loaded C-language documents.
std::vector<CallSite> FindUsage(const std::string& name);

// The record of `name` in the cross reference's documents, in document order; *unit
// receives its unit's index.
const FunctionRecord* FindXrefFunction(const CrossReference& xref, const std::string& name, size_t* unit);
