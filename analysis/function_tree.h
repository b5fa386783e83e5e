#pragma once
// The call tree of one function: the root, one child per name of its callees table,
// each child with a definition expanded the same way down to 20 levels. A name already
// on the path from the root is marked recursive and not expanded; names without a
// definition are leaves. Nodes are records in one vector linked by index.
//
//     FunctionTree tree;
//     switch (BuildFunctionTree("main", callees_of, &tree)) ...
//     LayoutFunctionTree(&tree, kScreenTreeSpacing, char_width);
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "analysis/name_table.h"

inline constexpr int kMaxTreeDepth = 20;
inline constexpr size_t kMaxTreeNameLength = 80;
// Trees of large programs repeat whole subtrees; past this many nodes no node is
// expanded any more (the node is marked cut).
inline constexpr size_t kMaxTreeNodes = 20000;

enum : uint16_t { kNodeRecursive = 2, kNodeCut = 4 };
inline constexpr int32_t kNoNode = -1;

struct TreeNode {
    int32_t parent = kNoNode, first_child = kNoNode, previous_sibling = kNoNode, next_sibling = kNoNode;
    int32_t x = 0, y = 0, width = 0, height = 0;
    uint16_t flags = 0;
    int32_t depth = 0;  // levels below the root
    std::string name;
};

struct FunctionTree {
    std::vector<TreeNode> nodes;  // nodes[0] is the root
    bool cut = false;             // kMaxTreeNodes was reached
    int32_t extent_x = 0, extent_y = 0;  // the drawing's size after layout
};

enum class TreeResult { Built, NotFound, NoCalls, Circular };

// The callees of the function of that name in the loaded files, or null when it has
// no definition there.
using CalleesOf = std::function<const NameTable*(const std::string& name)>;

TreeResult BuildFunctionTree(const std::string& root, const CalleesOf& callees_of, FunctionTree* tree);

// Node height and the spacing between neighbouring nodes and between levels.
struct TreeSpacing {
    int32_t node_height, sibling_gap, level_gap;
};
inline constexpr TreeSpacing kScreenTreeSpacing{20, 7, 25};

// Levels run left to right; the leaves stand one below the other and each parent is
// centred on its children. Sets the nodes' boxes and the tree's extent.
void LayoutFunctionTree(FunctionTree* tree, TreeSpacing spacing, int32_t char_width);

// The node whose box holds the point, or kNoNode.
int32_t NodeAt(const FunctionTree& tree, int32_t x, int32_t y);
