/*
 * Builds the call tree of one function by walking a callees lookup depth first, then lays the tree
 * out and finds the node under a point. Expand appends each child to the one node vector and
 * expands it before its next sibling, so a subtree's nodes follow its root in the vector. Builder
 * carries the names on the path from the root, for the recursion test, and a circular flag that
 * abandons the whole build. LayoutFunctionTree works on a built tree: node widths come from name
 * lengths, each depth gets one x, and Place stacks the leaves down the page.
 */
#include "analysis/function_tree.h"

#include <algorithm>

namespace {

struct Builder {
    const CalleesOf* callees_of;
    FunctionTree* tree;
    std::vector<std::string> path;  // the names from the root to the node being expanded
    bool circular = false;
};

// Names are cut to kMaxTreeNameLength characters, so the path test in Expand compares cut names;
// returns the new node's index.
int32_t AddNode(FunctionTree* tree, const std::string& name, int32_t parent, int32_t depth) {
    TreeNode n;
    n.name = name.substr(0, kMaxTreeNameLength);
    n.parent = parent;
    n.depth = depth;
    tree->nodes.push_back(std::move(n));
    return static_cast<int32_t>(tree->nodes.size() - 1);
}

void Expand(Builder* b, int32_t node, const NameTable& callees) {
    FunctionTree* t = b->tree;
    const int32_t depth = t->nodes[node].depth;
    if (depth > kMaxTreeDepth + 1) {  // the depth test below keeps this from happening
        b->circular = true;
        return;
    }
    if (std::find(b->path.begin(), b->path.end(), t->nodes[node].name) != b->path.end()) {
        t->nodes[node].flags |= kNodeRecursive;
        return;
    }
    b->path.push_back(t->nodes[node].name);
    int32_t previous = kNoNode;
    for (const std::string& name : NamesOf(callees)) {
        // Checked before each child, so the node that reaches the cap keeps the children added so
        // far and is flagged.
        if (t->nodes.size() >= kMaxTreeNodes) {
            t->nodes[node].flags |= kNodeCut;
            t->cut = true;
            break;
        }
        int32_t child = AddNode(t, name, node, depth + 1);
        if (previous == kNoNode) t->nodes[node].first_child = child;
        else t->nodes[previous].next_sibling = child;
        t->nodes[child].previous_sibling = previous;
        previous = child;
        // A child at depth 21 stays a leaf, so depth never exceeds kMaxTreeDepth + 1; callees_of
        // returns null for names without a definition, which also stay leaves.
        if (depth + 1 > kMaxTreeDepth) continue;
        if (const NameTable* grand = (*b->callees_of)(name)) Expand(b, child, *grand);
        if (b->circular) break;
    }
    b->path.pop_back();
}

// Post-order: leaves take successive y values, each parent the midpoint of its first and last
// child's y. With height 20 and gap 7, leaves at 7 and 34 put their parent at (7 + 34) / 2 = 20.
int32_t Place(FunctionTree* t, int32_t node, const std::vector<int32_t>& level_x, TreeSpacing s, int32_t* next_y) {
    TreeNode& n = t->nodes[node];
    n.x = level_x[n.depth];
    n.height = s.node_height;
    if (n.first_child == kNoNode) {
        n.y = *next_y;
        *next_y += s.node_height + s.sibling_gap;
        return n.y;
    }
    int32_t first = 0, last = 0;
    for (int32_t c = n.first_child; c != kNoNode; c = t->nodes[c].next_sibling) {
        int32_t y = Place(t, c, level_x, s, next_y);
        if (c == t->nodes[node].first_child) first = y;
        last = y;
    }
    t->nodes[node].y = (first + last) / 2;
    return t->nodes[node].y;
}

}  // namespace

TreeResult BuildFunctionTree(const std::string& root, const CalleesOf& callees_of, FunctionTree* tree) {
    *tree = FunctionTree();
    const NameTable* callees = callees_of(root);
    if (!callees) return TreeResult::NotFound;
    if (IsEmpty(*callees)) return TreeResult::NoCalls;
    Builder b{&callees_of, tree, {}};
    AddNode(tree, root, kNoNode, 0);
    Expand(&b, 0, *callees);
    if (b.circular) {
        *tree = FunctionTree();
        return TreeResult::Circular;
    }
    return TreeResult::Built;
}

void LayoutFunctionTree(FunctionTree* tree, TreeSpacing spacing, int32_t char_width) {
    if (tree->nodes.empty()) return;
    std::vector<int32_t> widest;
    for (TreeNode& n : tree->nodes) {
        n.width = static_cast<int32_t>(n.name.size()) * char_width;
        if (static_cast<size_t>(n.depth) >= widest.size()) widest.resize(n.depth + 1, 0);
        widest[n.depth] = std::max(widest[n.depth], n.width);
    }
    std::vector<int32_t> level_x(widest.size(), spacing.level_gap);
    for (size_t d = 1; d < widest.size(); ++d) level_x[d] = level_x[d - 1] + widest[d - 1] + spacing.level_gap;
    int32_t next_y = spacing.sibling_gap;
    Place(tree, 0, level_x, spacing, &next_y);
    tree->extent_x = level_x.back() + widest.back() + spacing.level_gap;
    tree->extent_y = next_y;
}

int32_t NodeAt(const FunctionTree& tree, int32_t x, int32_t y) {
    for (size_t i = 0; i < tree.nodes.size(); ++i) {
        const TreeNode& n = tree.nodes[i];
        if (x >= n.x && x < n.x + n.width && y >= n.y && y < n.y + n.height) return static_cast<int32_t>(i);
    }
    return kNoNode;
}
