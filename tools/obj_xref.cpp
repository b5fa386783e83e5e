/*
 * Builds the cross reference from parsed COFF objects and formats the texts shown for it.
 * ReadObjectFiles maps each path, parses it and unmaps it again, keeping only the objects that
 * parse. ComputeRelations then fills each object's relation bytes and the marks on its publics,
 * which UnreferencedPublics and the plot read, so it has to run after reading and again whenever
 * the set changes. DefiningObject and UsingObjects scan the objects in order by exact name, and
 * the text helpers build on them.
 */
#include "tools/obj_xref.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

#include "shell/format_buffer.h"
#include "shell/report.h"

namespace {

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return s;
}

bool Holds(const std::vector<ObjSymbol>& list, const std::string& name) {
    return std::any_of(list.begin(), list.end(), [&](const ObjSymbol& s) { return s.name == name; });
}

}  // namespace

// Out-of-range and duplicate indexes are ignored, and both lists keep their relative order; a
// selected entry already in `to` just leaves `from`. Example: from {a,b,c}, to {b} and selected
// {1,2,7} leave from {a} and to {b,c}.
void MoveChosen(std::vector<std::string>* from, std::vector<std::string>* to, const std::vector<int>& selected) {
    std::vector<bool> moving(from->size());
    for (int i : selected)
        if (i >= 0 && static_cast<size_t>(i) < from->size()) moving[static_cast<size_t>(i)] = true;
    std::vector<std::string> staying;
    for (size_t i = 0; i < from->size(); ++i) {
        std::string& entry = (*from)[i];
        if (!moving[i]) staying.push_back(std::move(entry));
        else if (std::find(to->begin(), to->end(), entry) == to->end()) to->push_back(std::move(entry));
    }
    *from = std::move(staying);
}

std::vector<ObjectInfo> ReadObjectFiles(const std::vector<std::string>& paths, const FileViews& views) {
    std::vector<ObjectInfo> objects;
    for (const std::string& path : paths) {
        ByteRange view;
        void* handle = nullptr;
        if (!views.map(views.context, path, &view, &handle)) continue;
        ObjectInfo info;
        ObjectRead read = ReadCoffObject(view, path, &info);
        views.unmap(views.context, handle);
        // Each unparsable file raises its own message, and the result holds only parsed objects,
        // so indexes into it need not match indexes into paths.
        if (read == ObjectRead::Ok) objects.push_back(std::move(info));
        else ShowError("Unrecognized file format");
    }
    return objects;
}

void ComputeRelations(std::vector<ObjectInfo>* objects) {
    std::vector<ObjectInfo>& all = *objects;
    // Maps each extern name to the objects importing it, in order; an object naming the same
    // extern twice is listed twice, which only repeats an |=.
    std::unordered_map<std::string, std::vector<size_t>> users;
    for (size_t b = 0; b < all.size(); ++b) {
        // Resized and zeroed, so bits from an earlier set of objects do not survive.
        all[b].relations.assign(all.size(), 0);
        for (const ObjSymbol& e : all[b].externs) users[e.name].push_back(b);
    }
    for (size_t a = 0; a < all.size(); ++a) {
        for (ObjSymbol& p : all[a].publics) {
            // Every public starts as kUsedNowhere and becomes kUsedElsewhere at its first importer
            // other than its own object; a public imported only by its own object stays
            // kUsedNowhere.
            p.marks = kUsedNowhere;
            auto found = users.find(p.name);
            if (found == users.end()) continue;
            for (size_t b : found->second) {
                if (b == a) continue;
                p.marks = kUsedElsewhere;
                // Both directions are recorded, and if two objects define the name, both get the
                // bits.
                all[a].relations[b] |= kDefinesForIt;
                all[b].relations[a] |= kUsesFromIt;
            }
        }
    }
}

SectionTotals TotalSections(const std::vector<ObjectInfo>& objects) {
    SectionTotals t;
    for (const ObjectInfo& o : objects) {
        for (const ObjSymbol& s : o.sections) {
            // The tests run in the order DATA, BSS, TEXT on the upper-cased name: ".rdata" becomes
            // ".RDATA" and counts as data, while ".text$mn" counts as code.
            std::string name = Upper(s.name);
            uint64_t& sum = name.find("DATA") != std::string::npos  ? t.data
                            : name.find("BSS") != std::string::npos ? t.bss
                            : name.find("TEXT") != std::string::npos ? t.code
                                                                     : t.other;
            sum += s.size;
        }
    }
    return t;
}

std::string TotalsText(const SectionTotals& t) {
    return FormatText("Totals\nDATA:   %llu\nBSS:      %llu\nCODE:   %llu\nOTHER: %llu\n",
                      static_cast<unsigned long long>(t.data), static_cast<unsigned long long>(t.bss),
                      static_cast<unsigned long long>(t.code), static_cast<unsigned long long>(t.other));
}

std::string ModuleLabel(const ObjectInfo& object) {
    // Cuts after the last backslash, slash or colon, so "dir\a.obj" and "c:a.obj" both give
    // "a.obj".
    size_t slash = object.path.find_last_of("\\/:");
    return slash == std::string::npos ? object.path : object.path.substr(slash + 1);
}

std::string ModuleText(const ObjectInfo& o) {
    return FormatText("%s\nCode: %lu, Data: %lu\nBss: %lu", Lower(o.name).c_str(),
                      static_cast<unsigned long>(o.code_size), static_cast<unsigned long>(o.data_size),
                      static_cast<unsigned long>(o.bss_size));
}

std::string SymbolCountText(const ObjectInfo& o) {
    return FormatText("%d Symbols", static_cast<int>(o.publics.size() + o.externs.size()));
}

std::vector<std::string> UnreferencedPublics(const ObjectInfo& o) {
    std::vector<std::string> names;
    for (const ObjSymbol& p : o.publics)
        if (p.marks == kUsedNowhere) names.push_back(p.name);
    return names;
}

int DefiningObject(const std::vector<ObjectInfo>& objects, const std::string& name) {
    for (size_t i = 0; i < objects.size(); ++i)
        if (Holds(objects[i].publics, name)) return static_cast<int>(i);
    return -1;
}

std::vector<int> UsingObjects(const std::vector<ObjectInfo>& objects, const std::string& name) {
    std::vector<int> users;
    for (size_t i = 0; i < objects.size(); ++i)
        if (Holds(objects[i].externs, name)) users.push_back(static_cast<int>(i));
    return users;
}

std::string ExternText(const std::vector<ObjectInfo>& objects, const std::string& name) {
    int definer = DefiningObject(objects, name);
    if (definer < 0) return "Extern";
    return FormatText("%s defined in %s", name.c_str(), objects[definer].name.c_str());
}

std::string PublicText(const std::vector<ObjectInfo>& objects, const ObjSymbol& symbol) {
    std::vector<int> users = UsingObjects(objects, symbol.name);
    // Each user's name is lower-cased and followed by a space; the size line is added only when
    // the size is nonzero.
    std::string text = users.empty() ? "Not used" : "Used in: ";
    for (int u : users) text += Lower(objects[u].name) + " ";
    if (symbol.size) text += FormatText("\n(size %lu)", static_cast<unsigned long>(symbol.size));
    return text;
}

std::string FindText(const std::vector<ObjectInfo>& objects, const std::string& typed) {
    // "f" becomes "_f" while "_f" stays as it is; an empty entry becomes "_" alone.
    std::string name = !typed.empty() && typed[0] == '_' ? typed : "_" + typed;
    int definer = DefiningObject(objects, name);
    std::vector<int> users = UsingObjects(objects, name);
    // The whole message is lower-cased, including the name, so "_Foo" is reported as "_foo not
    // found".
    if (definer < 0 && users.empty()) return Lower(FormatText("%s not found", name.c_str()));
    std::string text;
    if (definer >= 0) text = FormatText("Defined in %s.   ", objects[definer].name.c_str());
    if (!users.empty()) text += "Used in ";
    for (int u : users) text += objects[u].name + " ";
    return Lower(text);
}
