/*
 * Parses the text of a CMS archive into a CmsArchive and records each problem with its line in an
 * ArchiveReadResult. ParseArchive checks the signature, then drives one Parser through the admin
 * header, the revision records, the description and the delta texts, in that order, and then
 * checks the revision tree. Next keeps one current token (tok and text) that every rule reads and
 * advances. Revisions are created on first mention through AddRevision, so numbers seen in head,
 * symbols, locks or branches become Revision entries before their own records are read. Errors
 * make the result unusable; warnings do not.
 */
#include <cstring>
#include <unordered_map>
#include <vector>

#include "cms/archive.h"
#include "cms/archive_chars.h"
#include "cms/revision_number.h"
#include "shell/format_buffer.h"

namespace {

bool IsDigit(int c) { return IsArchiveDigit(c); }
bool IsLetter(int c) { return IsArchiveLetter(c); }
bool IsIdChar(int c) { return IsArchiveIdChar(c); }

// Eof is also set after a fatal scan problem (unterminated string, token pool overflow), so every
// loop over tokens stops there.
enum class Tok { Number, Ident, String, Colon, Semi, Eof };

// Identifiers equal to one of these are not charged to the token pool in Next.
const char* const kKeywords[] = {"Head", "Branch", "Access", "RevNames", "Locks", "Comment", "CmsVersion", "Binary",
                                 "Date", "Author", "State", "Branches", "Next", "Description", "Log", "Text"};

bool IsKeyword(const std::string& s) {
    for (const char* k : kKeywords)
        if (s == k) return true;
    return false;
}

// State of one parse; a and result are the caller's objects, filled in place.
struct Parser {
    std::string_view s;
    CmsArchive& a;
    ArchiveReadResult& result;
    size_t pos = 0;
    int line = 1;
    // Running total of size+1 for every token text that is neither a keyword nor an already known
    // revision number; going past kTokenPoolSize ends the parse.
    size_t pool = 0;
    Tok tok = Tok::Eof;
    std::string text;  // of the current number, identifier or string

    // Each problem carries the line the scanner has reached, not necessarily the line where the
    // construct began.
    void Problem(bool error, const std::string& message) { result.problems.push_back({error, line, message}); }
    void Error(const std::string& m) { Problem(true, m); }
    void Warn(const std::string& m) { Problem(false, m); }

    // Reads the string that starts at pos (just after "@"); "@@" is one "@".
    void ReadString() {
        text.clear();
        // Newlines inside the string still advance line, but a missing closing '@' is reported at
        // the line where the string started.
        int start_line = line;
        for (;;) {
            if (pos >= s.size()) {
                result.problems.push_back({true, start_line, "Missing end of string '@'"});
                tok = Tok::Eof;
                return;
            }
            char c = s[pos++];
            if (c == '\n') ++line;
            // A lone '@' ends the string; a doubled one skips the second and keeps the first, so
            // "a@@b@" yields text "a@b".
            if (c == '@') {
                if (pos < s.size() && s[pos] == '@') {
                    ++pos;
                } else {
                    return;
                }
            }
            text.push_back(c);
        }
    }

    // Skips blanks (space, tab, form feed, newline), counting newlines, then reads one token into
    // tok and, for numbers and identifiers, into text.
    void Next() {
        for (;;) {
            while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t' || s[pos] == '\f' || s[pos] == '\n'))
                if (s[pos++] == '\n') ++line;
            if (pos >= s.size()) {
                tok = Tok::Eof;
                return;
            }
            unsigned char c = static_cast<unsigned char>(s[pos]);
            size_t start = pos;
            if (IsDigit(c)) {
                while (pos < s.size() && (IsDigit(s[pos]) || s[pos] == '.')) ++pos;
                tok = Tok::Number;
            } else if (IsLetter(c)) {
                while (pos < s.size() && (IsLetter(s[pos]) || IsDigit(s[pos]) || IsIdChar(s[pos]))) ++pos;
                tok = Tok::Ident;
            } else if (c == '@') {
                ++pos;
                tok = Tok::String;
                ReadString();
                return;
            } else if (c == ':' || c == ';') {
                ++pos;
                tok = c == ':' ? Tok::Colon : Tok::Semi;
                return;
            } else {
                // Unknown characters are reported, skipped, and scanning continues with the next
                // character.
                ++pos;
                Error(FormatText("unknown Character: %c", c));
                continue;
            }
            text.assign(s.substr(start, pos - start));
            // Charges the pool: "Head" costs nothing, and neither does a number already in
            // by_number, while a new number such as "1.5" costs 4.
            if (!(tok == Tok::Ident && IsKeyword(text)) && a.by_number.find(text) == a.by_number.end()) {
                pool += text.size() + 1;
                if (pool > kTokenPoolSize) {
                    Error("Token pool overflow: the archive holds too many names and numbers");
                    // Moving pos to the end makes every later Next return Eof, so all rules finish
                    // without reading further.
                    pos = s.size();
                    tok = Tok::Eof;
                }
            }
            return;
        }
    }

    // Matches a keyword only when the current token is an identifier.
    bool At(const char* keyword) const { return tok == Tok::Ident && text == keyword; }
    // A missing ';' is only a warning, and the current token is then left unconsumed.
    bool Semicolon(const char* after) {
        if (tok == Tok::Semi) {
            Next();
            return true;
        }
        Warn(FormatText("Missing ';' after %s", after));
        return false;
    }
    // Finds or creates the Revision for the current text; null, with an error, once kMaxRevisions
    // exist.
    Revision* Number(const char* what) {
        Revision* r = AddRevision(a, text);
        if (!r) Error(FormatText("Too many revisions in %s (at most %d)", what, kMaxRevisions));
        return r;
    }
    // Truncates the current text to size-1 characters when it is too long, reporting an error, and
    // returns a copy.
    std::string Limited(size_t size) {
        if (text.size() >= size) {
            Error("string buffer overflow -- truncating string");
            text.resize(size - 1);
        }
        return text;
    }

    // Head and Locks are mandatory and end the parse when missing. A missing Access or RevNames is
    // an error, but parsing continues. Branch, Comment, CmsVersion and Binary are optional.
    // Returns false only for the two fatal cases.
    bool Admin() {
        if (!At("Head")) {
            Error("Missing head");
            return false;
        }
        Next();
        // "Head ;" with no number leaves a.head null, which stands for an empty tree.
        if (tok == Tok::Number) {
            if (FieldCount(text) % 2) Warn("Delta number required for head");
            a.head = Number("the head");
            Next();
        }
        Semicolon("head");
        if (At("Branch")) {
            Next();
            if (tok == Tok::Number) a.default_branch = text, Next();
            Semicolon("branch list");
        }
        if (At("Access")) {
            Next();
            while (tok == Tok::Ident) a.access.push_back(text), Next();
            Semicolon("access list");
        } else {
            Error("Missing access list");
        }
        if (At("RevNames")) {
            Next();
            Pairs("Missing ':' in symbolic name definition", "Missing number in symbolic name definition",
                  [&](const std::string& name) {
                      if (Revision* r = Number("symbolic names")) a.symbols.push_back({name, r});
                  });
            Semicolon("symbolic names");
        } else {
            Error("Missing symbols");
        }
        if (!At("Locks")) {
            Error("Missing locks");
            return false;
        }
        Next();
        Pairs("Missing ':' in lock", "Missing number in lock", [&](const std::string& user) {
            if (FieldCount(text) % 2) Warn("Delta number required for lock");
            if (Revision* r = Number("locks")) a.locks.push_back({user, r});
        });
        Semicolon("locks");
        if (At("Comment")) {
            Next();
            if (tok == Tok::String) a.comment = Limited(kCommentSize), Next();
            Semicolon("Comment");
        }
        if (At("CmsVersion")) {
            Next();
            if (tok == Tok::Number) a.version = int(FieldValue(text, 1)), Next();
            Semicolon("CmsVersion");
        }
        // With a version of 1 or less, a Binary field is not consumed and stays the current token
        // for the stages that follow.
        if (a.version > 1 && At("Binary")) {
            Next();
            if (tok == Tok::Number) a.binary = int(FieldValue(text, 1)), Next();
            Semicolon("Binary");
        }
        return true;
    }

    // identifier ":" number pairs; add is called with the number as the current token.
    template <class Add>
    void Pairs(const char* missing_colon, const char* missing_number, Add add) {
        // A missing ':' is only warned about and the pair is still read. A missing number leaves
        // the token unconsumed, so an identifier there begins the next pair and anything else ends
        // the list.
        while (tok == Tok::Ident) {
            std::string name = text;
            Next();
            if (tok == Tok::Colon) Next(); else Warn(missing_colon);
            if (tok != Tok::Number) {
                Warn(missing_number);
                continue;
            }
            add(name);
            Next();
        }
    }

    // One "keyword value ;" field of a revision record.
    void Field(const char* keyword, Tok kind, bool required, std::string& field) {
        // A missing keyword is an error and nothing is consumed. A value of the wrong kind is an
        // error only when required, and the field keeps its old value.
        if (!At(keyword)) {
            Error(FormatText("Missing %s", keyword));
            return;
        }
        Next();
        if (tok == kind) {
            field = text;
            Next();
        } else if (required) {
            Error(FormatText("Missing %s", keyword));
        }
        Semicolon(keyword);
    }

    // Each record is a number followed by Date, Author, State, Branches and Next. Any structural
    // problem ends the record list at once, and the token where it stopped is what the description
    // check sees.
    void Records() {
        while (tok == Tok::Number) {
            if (FieldCount(text) % 2) {
                Warn("Delta number required");
                return;
            }
            Revision* r = Number("the revision records");
            if (!r) return;
            if (r->defined) {
                Error(FormatText("Revision %s has two records", r->number.c_str()));
                return;
            }
            // defined marks that a record was read; numbers that were only mentioned stay
            // undefined, and CheckTree relies on that.
            r->defined = true;
            Next();
            Field("Date", Tok::Number, true, r->date);
            Field("Author", Tok::Ident, true, r->author);
            Field("State", Tok::Ident, false, r->state);
            if (!At("Branches")) {
                Error("Missing branches");
                return;
            }
            Next();
            while (tok == Tok::Number) {
                if (FieldCount(text) % 2) {
                    Warn("Delta number required");
                    return;
                }
                Revision* b = Number("branches");
                if (!b) return;
                r->branches.push_back(b);
                Next();
            }
            Semicolon("branches");
            if (!At("Next")) {
                Error("Missing next");
                return;
            }
            Next();
            if (tok == Tok::Number) {
                if (FieldCount(text) % 2) Warn("Delta number required");
                r->next = Number("the revision records");
                Next();
            }
            Semicolon("next");
        }
    }

    // Each text is a number, an optional Log string (warned about when absent) and a required Text
    // string.
    void Texts() {
        while (tok == Tok::Number) {
            DeltaText t;
            t.number = text;
            Next();
            // The comma expression advances past "Log" only when it is there, so without it the
            // current token is still the one tested for "Text".
            bool has_log = At("Log") && (Next(), tok == Tok::String);
            if (has_log) {
                t.log = Limited(kLogSize);
                Next();
            } else {
                Warn("Missing log entry");
            }
            if (!At("Text") || (Next(), tok != Tok::String)) {
                Error("Missing delta text");
                return;
            }
            t.text = std::move(text);
            // Next assigns text only for numbers, identifiers and strings, so the moved-from
            // string is cleared rather than left in an unspecified state before ':' or ';' tokens.
            text.clear();
            if (FindText(a, t.number)) {
                Error(FormatText("Revision %s has two texts", t.number.c_str()));
                return;
            }
            a.texts.push_back(std::move(t));
            Next();
        }
    }

    // The first loop reports undefined revisions that are the head or carry a next or branches.
    // The second reports next and branch targets without records, and records without a delta
    // text. A number mentioned only in symbols or locks and never defined is not reported by
    // either loop.
    void CheckTree() {
        for (Revision& r : a.revisions) {
            bool referenced = &r == a.head || r.next || !r.branches.empty();
            if (!r.defined && referenced) Error(FormatText("Can't find delta for revision %s", r.number.c_str()));
        }
        for (const Revision& r : a.revisions) {
            if (r.next && !r.next->defined) Error(FormatText("Can't find delta for revision %s", r.next->number.c_str()));
            for (Revision* b : r.branches)
                if (!b->defined) Error(FormatText("Can't find delta for revision %s", b->number.c_str()));
            if (r.defined && !FindText(a, r.number))
                Error(FormatText("Can't find delta for revision %s", r.number.c_str()));
        }
        if (a.head && !a.head->defined) Error(FormatText("Can't find delta for revision %s", a.head->number.c_str()));
        CheckReachedOnce();
    }

    // Problems of the tree as a whole have no one line; the caller names the archive.
    void TreeError(const std::string& m) { result.problems.push_back({true, 0, m}); }

    // Every walk of the tree (writing it, finding a revision, rebuilding one) must end and
    // meet each revision once: a cycle or a revision reached twice makes the archive
    // unusable, and so does a record that no walk would meet (a rewrite would drop it).
    void CheckReachedOnce() {
        // parent maps each reached revision to the one it was reached from, with the head mapped
        // to null; pending holds revisions still to expand, so the walk is depth-first.
        std::unordered_map<const Revision*, const Revision*> parent;  // how each one is reached
        std::vector<const Revision*> pending;
        if (a.head) pending.push_back(a.head), parent[a.head] = nullptr;
        while (!pending.empty()) {
            const Revision* r = pending.back();
            pending.pop_back();
            std::vector<const Revision*> children(r->branches.begin(), r->branches.end());
            if (r->next) children.push_back(r->next);
            for (const Revision* child : children) {
                // A child that is already in the map is either a cycle or a second path. Walking
                // the parent chain from r tells which. Example: head 1.3, next 1.2, whose next is
                // 1.3. At r=1.2 the chain 1.2, 1.3 contains 1.3, giving "Revision 1.2 leads back
                // to revision 1.3".
                if (parent.count(child)) {
                    bool cycle = false;
                    for (const Revision* p = r; p && !cycle; p = parent[p]) cycle = p == child;
                    TreeError(cycle ? FormatText("Revision %s leads back to revision %s", r->number.c_str(),
                                                 child->number.c_str())
                                    : FormatText("Revision %s is reached twice in the revision tree",
                                                 child->number.c_str()));
                    // Stops at the first such problem, so the unreachable-record check below is
                    // skipped then.
                    return;
                }
                parent[child] = r;
                pending.push_back(child);
            }
        }
        // Without a head nothing is reached, so every defined record is reported here.
        for (const Revision& r : a.revisions)
            if (r.defined && !parent.count(&r))
                TreeError(FormatText("Revision %s is not reached from the head", r.number.c_str()));
    }
};

}  // namespace

// Warnings never make this true; only problems flagged as errors do.
bool ArchiveReadResult::HasErrors() const {
    for (const ArchiveProblem& p : problems)
        if (p.error) return true;
    return false;
}

Revision* FindRevision(CmsArchive& archive, const std::string& number) {
    auto it = archive.by_number.find(number);
    return it == archive.by_number.end() ? nullptr : it->second;
}

// by_number keeps one Revision per number, so a number mentioned in several places returns the
// same entry. Null only when the list already holds kMaxRevisions.
Revision* AddRevision(CmsArchive& archive, const std::string& number) {
    if (Revision* r = FindRevision(archive, number)) return r;
    if (archive.revisions.size() >= size_t(kMaxRevisions)) return nullptr;
    archive.revisions.push_back(Revision{});
    Revision* r = &archive.revisions.back();
    r->number = number;
    archive.by_number[number] = r;
    return r;
}

DeltaText* FindText(CmsArchive& archive, const std::string& number) {
    for (DeltaText& t : archive.texts)
        if (t.number == number) return &t;
    return nullptr;
}

// Counts records that were read, excluding those whose mark is 'D'.
int DefinedRevisionCount(const CmsArchive& archive) {
    int n = 0;
    for (const Revision& r : archive.revisions) n += r.defined && r.mark != 'D';
    return n;
}

ArchiveReadResult ParseArchive(std::string_view text, CmsArchive& archive) {
    ArchiveReadResult result;
    size_t sig = strlen(kCmsSignature);
    // The text must begin with kCmsSignature exactly; otherwise nothing else is parsed.
    if (text.substr(0, sig) != kCmsSignature) {
        result.problems.push_back({true, 1, FormatText("Incorrect signature in file %s", archive.path.c_str())});
        return result;
    }
    Parser p{text, archive, result, 0, 1, 0, Tok::Eof, {}};
    p.pos = sig;
    // Scanning begins just after the signature, with lines counted from 2.
    p.line = 2;
    p.Next();
    // When Admin fails, neither the tree check nor the setting of usable runs.
    if (!p.Admin()) return result;
    p.Records();
    // Lock owners are copied onto their revisions only after the records, so locked_by lands on
    // the same Revision entries the records filled.
    for (const CmsLock& l : archive.locks) l.revision->locked_by = l.user;
    if (p.At("Description") && (p.Next(), p.tok == Tok::String)) {
        archive.description = p.Limited(kDescriptionSize);
        p.Next();
    } else {
        p.Error("Missing descriptive text");
    }
    p.Texts();
    p.CheckTree();
    // The archive counts as usable only when no problem is an error.
    result.usable = !result.HasErrors();
    return result;
}

ArchiveReadResult ReadArchiveFile(CmsArchive& archive) {
    std::string text;
    if (!ReadTextFile(archive.path, text)) {
        ArchiveReadResult r;
        r.problems.push_back({true, 0, "File read or write error."});
        return r;
    }
    return ParseArchive(text, archive);
}
