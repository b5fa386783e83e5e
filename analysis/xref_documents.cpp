/*
 * Gathers the editor's loaded C documents into a cross reference. BuildCrossReference and
 * FindUsage rescan documents with ScanFunctions and keep each one's line views. UnitOf wraps them
 * into units whose function lists are the documents' own records, so ComputeCalls and
 * FindCallSites work on and write into those records. FindXrefFunction and BuildDocumentTree then
 * look names up in a built cross reference.
 */
#include "analysis/xref_documents.h"

#include <cstring>

#include "analysis/document_scan.h"
#include "analysis/message_ids.h"
#include "editor/char_class.h"
#include "editor/text_document.h"
#include "shell/messages.h"
#include "shell/report.h"

namespace {

// The unit of a scanned document; its functions are the document's own records.
XrefUnit UnitOf(TextDocument* doc, const std::vector<LineView>& lines) {
    return XrefUnit{doc->name, AsSource(lines), &MutableDocumentFunctions(doc)->functions};
}

}  // namespace

bool IsCFile(const TextDocument* doc) {
    const size_t n = std::strlen(doc->name);
    // The n > 2 test needs a character before the dot: 'a.c' and 'b.C' pass, but '.c' alone does
    // not, and internal documents never count.
    return !(doc->flags & kDocInternal) && n > 2 && doc->name[n - 2] == '.' && LowerAscii(doc->name[n - 1]) == 'c';
}

CrossReference BuildCrossReference(bool with_calls) {
    CrossReference x;
    for (TextDocument* doc = FirstDocument(); doc; doc = doc->next)
        if (IsCFile(doc)) x.documents.push_back(doc);
    if (x.documents.empty()) return x;
    // Every document's function records are invalidated, not only the C ones, before the C
    // documents are rescanned.
    for (TextDocument* doc = FirstDocument(); doc; doc = doc->next) InvalidateFunctions(doc);
    ShowStatus(MessageText(kMsgCParser));
    std::vector<TextDocument*> scanned;
    for (TextDocument* doc : x.documents)
        if (ScanFunctions(doc)) scanned.push_back(doc);
    x.documents = scanned;
    // Reserving up front keeps push_back from moving the line vectors the units were built from.
    x.lines.reserve(scanned.size());
    for (TextDocument* doc : scanned) {
        x.lines.push_back(DocumentLines(doc));
        x.units.push_back(UnitOf(doc, x.lines.back()));
    }
    if (with_calls) ComputeCalls(x.units);
    return x;
}

const FunctionRecord* FindXrefFunction(const CrossReference& xref, const std::string& name, size_t* unit) {
    for (size_t i = 0; i < xref.units.size(); ++i)
        for (const FunctionRecord& f : *xref.units[i].functions)
            if (f.name == name) {
                // The unit index is optional; BuildDocumentTree passes null.
                if (unit) *unit = i;
                return &f;
            }
    return nullptr;
}

TreeResult BuildDocumentTree(const CrossReference& xref, const std::string& name, FunctionTree* tree) {
    return BuildFunctionTree(
        name,
        [&xref](const std::string& n) -> const NameTable* {
            const FunctionRecord* f = FindXrefFunction(xref, n, nullptr);
            return f ? &f->callees : nullptr;
        },
        tree);
}

std::vector<CallSite> FindUsage(const std::string& name) {
    std::vector<TextDocument*> docs;
    for (TextDocument* doc = FirstDocument(); doc; doc = doc->next)
        if (!(doc->flags & kDocInternal) && doc->language && doc->language->code == kLanguageC) docs.push_back(doc);
    ShowStatus(MessageText(kMsgCParser));
    std::vector<std::vector<LineView>> lines;
    std::vector<XrefUnit> units;
    lines.reserve(docs.size());
    for (TextDocument* doc : docs)
        if (ScanFunctions(doc)) {
            lines.push_back(DocumentLines(doc));
            units.push_back(UnitOf(doc, lines.back()));
        }
    const FunctionNames known = KnownFunctions(units);
    std::vector<CallSite> sites;
    for (const XrefUnit& u : units)
        for (const FunctionRecord& f : *u.functions) FindCallSites(u.text, u.path.c_str(), f, name, known, &sites);
    return sites;
}
