#pragma once

#include <vector>

namespace manna {

class Node;

// The visible nodes of a tree in the order they are drawn: tree order (parent before
// children, earlier siblings first), with subtrees of a higher drawOrder after all nodes of
// a lower one. Hit testing walks the same list backwards, so the topmost node wins.
class DrawList {
public:
    struct Entry {
        Node* node;
        float alpha;  // world alpha
        int order;    // effective draw order
        Node* clip;   // nearest ancestor whose ScrollView clips it, or null
    };

    static void Build(Node& root, std::vector<Entry>& out);
};

}  // namespace manna
