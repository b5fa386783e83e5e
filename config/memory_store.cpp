/*
 * Keeps a tree of nodes in memory and offers it through the same StoreBackend function table as
 * the registry backend. A StoreKey is a heap-allocated shared_ptr copy to a node, and a null key
 * stands for the top node, which NewTop seeds with the child "Software". Global switches make
 * creates, writes and deletes fail with a chosen code, and each failure records its code for
 * LastError. Helpers outside the table find nodes by backslash-separated path, add non-text values
 * and dump the tree in map order, so tests can compare whole stores.
 */
#include "config/memory_store.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>

namespace {

// Key and value names compare without regard to case, as in the registry.
struct NoCaseLess {
    // Compares byte by byte after tolower, with the unsigned char cast keeping tolower defined for
    // negative chars; on a common prefix the shorter name sorts first, so "Soft" < "software",
    // while "SOFTWARE" and "software" are equivalent and share one map entry.
    bool operator()(const std::string& a, const std::string& b) const {
        size_t n = std::min(a.size(), b.size());
        for (size_t i = 0; i < n; ++i) {
            int ca = std::tolower(static_cast<unsigned char>(a[i])), cb = std::tolower(static_cast<unsigned char>(b[i]));
            if (ca != cb) return ca < cb;
        }
        return a.size() < b.size();
    }
};

struct MemoryValue {
    std::string text;
    // False marks a value that reads refuse, as a registry value of another type would be; only
    // PutMemoryNonText sets it.
    bool is_text = true;
};

struct MemoryNode {
    std::map<std::string, MemoryValue, NoCaseLess> values;
    std::map<std::string, std::shared_ptr<MemoryNode>, NoCaseLess> children;
};

// A handle keeps its node alive, so a deleted key's open handle stays harmless.
using Handle = std::shared_ptr<MemoryNode>;

std::shared_ptr<MemoryNode> NewTop() {
    auto top = std::make_shared<MemoryNode>();
    top->children["Software"] = std::make_shared<MemoryNode>();
    return top;
}

std::shared_ptr<MemoryNode> g_top = NewTop();
int g_failure = 0;
std::string g_failing_prefix;  // writes of values whose name begins with it fail
int g_last_error = 0;

constexpr int kNotFound = 2;  // the registry's "file not found"
constexpr int kAccessDenied = 5;

// The node is reached through the Handle's shared_ptr, so it stays valid even after DeleteSubkey
// erased it from its parent.
MemoryNode& NodeOf(StoreKey key) { return key ? **static_cast<Handle*>(key) : *g_top; }

StoreKey OpenKey(StoreKey parent, const char* name, bool create) {
    MemoryNode& node = NodeOf(parent);
    auto it = node.children.find(name);
    if (it == node.children.end()) {
        // Only a missing child fails: a plain open reports kNotFound, and a create while g_failure
        // is set reports g_failure. An existing child opens even while g_failure is set.
        if (!create || g_failure) {
            g_last_error = g_failure && create ? g_failure : kNotFound;
            return nullptr;
        }
        it = node.children.emplace(name, std::make_shared<MemoryNode>()).first;
    }
    // Each call allocates a new Handle that the caller must release with CloseKey; two opens of
    // one key give two handles sharing one node.
    return new Handle(it->second);
}

void CloseKey(StoreKey key) { delete static_cast<Handle*>(key); }

bool ReadValue(StoreKey key, const char* name, std::string& out) {
    MemoryNode& node = NodeOf(key);
    auto it = node.values.find(name);
    if (it == node.values.end() || !it->second.is_text) {
        g_last_error = kNotFound;
        return false;
    }
    out = it->second.text;
    return true;
}

bool WriteValue(StoreKey key, const char* name, const char* text) {
    // rfind(prefix, 0) == 0 is a starts-with test and, unlike the maps, is case-sensitive: prefix
    // "Tmp" fails "TmpSize" but not "tmpSize".
    bool failing_name = !g_failing_prefix.empty() && std::string(name).rfind(g_failing_prefix, 0) == 0;
    if (g_failure || failing_name) {
        g_last_error = g_failure ? g_failure : kAccessDenied;
        return false;
    }
    // operator[] creates or overwrites; writing "Name" after "NAME" replaces the text but keeps
    // the first spelling as the key.
    NodeOf(key).values[name] = MemoryValue{text, true};
    return true;
}

bool DeleteSubkey(StoreKey key, const char* name) {
    if (g_failure) {
        g_last_error = g_failure;
        return false;
    }
    // Erasing a missing name still succeeds; open handles keep an erased node alive, but it can no
    // longer be reached from the top.
    NodeOf(key).children.erase(name);
    return true;
}

bool SubkeyName(StoreKey key, int index, std::string& name) {
    MemoryNode& node = NodeOf(key);
    // Indexes the case-insensitive sorted order, walking index steps; an index out of range
    // returns false without setting the last error.
    if (index < 0 || index >= static_cast<int>(node.children.size())) return false;
    auto it = node.children.begin();
    std::advance(it, index);
    name = it->first;
    return true;
}

bool ValueName(StoreKey key, int index, std::string& name) {
    MemoryNode& node = NodeOf(key);
    // Counts non-text values too, though ReadValue refuses them.
    if (index < 0 || index >= static_cast<int>(node.values.size())) return false;
    auto it = node.values.begin();
    std::advance(it, index);
    name = it->first;
    return true;
}

int LastError() { return g_last_error; }

const StoreBackend kMemoryBackend = {OpenKey,      CloseKey,  ReadValue, WriteValue,
                                     DeleteSubkey, SubkeyName, ValueName, LastError};

// Walks one backslash-separated segment at a time: for "Software\\rmc" it finds "Software", then
// "rmc", then start passes the end. An empty path or a trailing backslash looks up an empty name
// and so gives null.
MemoryNode* FindNode(const std::string& path) {
    MemoryNode* node = g_top.get();
    size_t start = 0;
    while (node && start <= path.size()) {
        size_t end = path.find('\\', start);
        if (end == std::string::npos) end = path.size();
        auto it = node->children.find(path.substr(start, end - start));
        node = it == node->children.end() ? nullptr : it->second.get();
        start = end + 1;
    }
    return node;
}

// Writes the node's values first as "path name=text", then each child's path line followed by its
// subtree; values of the top node get an empty path, so their lines begin with a space.
void Dump(const MemoryNode& node, const std::string& path, std::string& out) {
    for (const auto& [name, value] : node.values)
        out += path + " " + name + (value.is_text ? "=" + value.text : " (not text)") + "\n";
    for (const auto& [name, child] : node.children) {
        std::string child_path = path.empty() ? name : path + "\\" + name;
        out += child_path + "\n";
        Dump(*child, child_path, out);
    }
}

}  // namespace

const StoreBackend* MemoryStoreBackend() { return &kMemoryBackend; }

void ClearMemoryStore() {
    // Handles still open keep the old nodes alive, but they are detached from the new tree;
    // g_last_error is not reset.
    g_top = NewTop();
    g_failure = 0;
    g_failing_prefix.clear();
}

void SetMemoryStoreFailure(int error_code) { g_failure = error_code; }

void SetMemoryStoreFailingValues(const std::string& prefix) { g_failing_prefix = prefix; }

void PutMemoryNonText(const std::string& key_path, const std::string& name) {
    // Does nothing when the key path does not exist.
    if (MemoryNode* node = FindNode(key_path)) node->values[name] = MemoryValue{"", false};
}

// Ignores the failure switches.
bool MemoryStoreValue(const std::string& key_path, const std::string& name, std::string& out) {
    MemoryNode* node = FindNode(key_path);
    if (!node) return false;
    auto it = node->values.find(name);
    if (it == node->values.end() || !it->second.is_text) return false;
    out = it->second.text;
    return true;
}

bool MemoryStoreHasKey(const std::string& key_path) { return FindNode(key_path) != nullptr; }

std::string MemoryStoreDump() {
    std::string out;
    Dump(*g_top, "", out);
    return out;
}
