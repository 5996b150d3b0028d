// Lists and trees. A list is a chain of siblings without a parent, so both share their linking.
#include "foundation/nodes.h"

#include <utility>

#include "foundation/error.h"

using namespace brevon;

namespace {

/// The variable that holds the first of the node's siblings.
OSLISTNODE*& FirstSibling(OSLISTNODE** head, OSLISTNODE&) { return *head; }
// Reads `node.parent`, so the parent must be right before any linking or unlinking starts. A node
// without a parent belongs to the top level, whose chain starts at `*root`.
OSTREENODE*& FirstSibling(OSTREENODE** root, OSTREENODE& node) {
  return node.parent ? node.parent->firstChild : *root;
}

/// The link that leads to `node`.
template <typename Node>
Node*& LinkTo(Node** head, Node& node) {
  // The result is a reference to the pointer variable itself. Assigning to it rewires the previous
  // node, the parent or the head without a case for each.
  return node.previous ? node.previous->next : FirstSibling(head, node);
}

/// The end of the chain that `link` leads along; null for an empty one.
template <typename Node>
Node* Follow(Node* node, Node* Node::*link) {
  while (node && node->*link) node = node->*link;
  return node;
}

template <typename Node>
void LinkBetween(Node** head, Node* previous, Node& node, Node* next) {
  // `previous` is set first because `LinkTo` reads it to choose which pointer to change. Putting 2
  // between 1 and 3 sets 2's own links, then 1's `next`, then 3's `previous`.
  node.previous = previous;
  node.next = next;
  LinkTo(head, node) = &node;
  if (next) next->previous = &node;
}

template <typename Node>
void Unlink(Node** head, Node& node) {
  // The node's own links are cleared last, since both steps before that still read them.
  LinkTo(head, node) = node.next;
  if (node.next) node.next->previous = node.previous;
  node.previous = node.next = nullptr;
}

/// What all inserts share; `link` runs when there is another node to link to.
template <typename Node>
BOOL Insert(Node** head, Node* reference, Node* node, RV broken, auto link) {
  // Also catches a null node for an empty chain, where both are null, and the first node being
  // inserted before itself.
  if (node == reference) return Fail(broken);
  // The callers replace a null reference by an end of the chain, so it is still null only when the
  // chain is empty. The node then becomes the head with its links untouched, so they must be null
  // on arrival.
  if (reference) {
    link();
  } else {
    *head = node;
  }
  return true;
}

}  // namespace

BOOL OSLISTINSERTBEFORENODE(OSLISTNODE** head, OSLISTNODE* reference, OSLISTNODE* node) {
  // Without a reference the node goes to the front, and `*head` moves to it.
  if (!reference) reference = *head;
  return Insert(head, reference, node, RV_ListBroken,
                [&] { LinkBetween(head, reference->previous, *node, reference); });
}

BOOL OSLISTINSERTAFTERNODE(OSLISTNODE** head, OSLISTNODE* reference, OSLISTNODE* node) {
  // Without a reference the node goes to the end, which takes a walk along the whole chain.
  if (!reference) reference = Follow(*head, &OSLISTNODE::next);
  return Insert(head, reference, node, RV_ListBroken,
                [&] { LinkBetween(head, reference, *node, reference->next); });
}

BOOL OSLISTREMOVENODE(OSLISTNODE** head, OSLISTNODE* node) {
  // A node without neighbours can only be in this list as its head. One with neighbours is not
  // checked further, so the caller must pass the right list.
  if (!node->previous && !node->next && node != *head) return Fail(RV_ListBroken);
  Unlink(head, *node);
  return true;
}

int16_t REALOSLISTNODEENUM(OSLISTNODE* start, OSNODEENUMPROC visit, intptr_t data) {
  // Starting at 1 makes an empty list count as a completed walk. The step to the next node is
  // taken before the visit, so `visit` may free the node it gets.
  int16_t result = 1;
  while (start && result != 0) result = visit(std::exchange(start, start->next), data);
  return result;
}

BOOL OSTREEINSERTBEFORENODE(OSTREENODE** root, OSTREENODE* reference, OSTREENODE* node) {
  if (!reference) reference = *root;
  return Insert(root, reference, node, RV_TreeBroken, [&] {
    // The parent comes before the linking, which looks up the parent's `firstChild` when the node
    // becomes the first sibling.
    node->parent = reference->parent;
    LinkBetween(root, reference->previous, *node, reference);
  });
}

BOOL OSTREEINSERTAFTERNODE(OSTREENODE** root, OSTREENODE* reference, OSTREENODE* node) {
  if (!reference) reference = Follow(*root, &OSTREENODE::next);
  return Insert(root, reference, node, RV_TreeBroken, [&] {
    node->parent = reference->parent;
    LinkBetween(root, reference, *node, reference->next);
  });
}

BOOL OSTREEINSERTABOVENODE(OSTREENODE** root, OSTREENODE* reference, OSTREENODE* node) {
  if (!reference) reference = *root;
  return Insert(root, reference, node, RV_TreeBroken, [&] {
    // The node takes the reference's place among the siblings, and the reference becomes its only
    // child. With siblings 1, 2 and 3, inserting 4 above 2 leaves 1, 4 and 3, with 2 below 4. The
    // reference's sibling links are cleared last because `LinkBetween` still needs them.
    node->parent = std::exchange(reference->parent, node);
    node->firstChild = reference;
    LinkBetween(root, reference->previous, *node, reference->next);
    reference->previous = reference->next = nullptr;
  });
}

BOOL OSTREEINSERTBELOWNODE(OSTREENODE** root, OSTREENODE* reference, OSTREENODE* node) {
  // Without a reference the walk goes down the first children to the last one and adds below that.
  if (!reference) reference = Follow(*root, &OSTREENODE::firstChild);
  return Insert(root, reference, node, RV_TreeBroken, [&] {
    node->parent = reference;
    // The new node becomes the first child, ahead of the existing ones. The type is spelled out
    // because `nullptr` gives the template nothing to deduce it from.
    LinkBetween<OSTREENODE>(root, nullptr, *node, reference->firstChild);
  });
}

BOOL OSTREEREMOVENODE(OSTREENODE** root, OSTREENODE* node) {
  if (!node->previous && !node->next && !node->parent && node != *root) return Fail(RV_TreeBroken);
  // Unlinking needs the old parent to find the link to a first child, so the parent is cleared
  // afterwards. The node keeps its own children.
  Unlink(root, *node);
  node->parent = nullptr;
  return true;
}

int16_t OSTREENODEENUM(OSTREENODE* start, OSTREENEXTPROC choose_next, OSNODEENUMPROC visit,
                       intptr_t data) {
  int16_t result = 1;
  for (OSTREENODE* node = start; node && result != 0;) {
    // Without `choose_next` children are visited before their parent: 1 with children 2 and 3
    // gives 2, 3, 1. A node without children yields 1 from the inner call, so only a visit that
    // returned 0 stops the walk.
    if (!choose_next && OSTREENODEENUM(node->firstChild, nullptr, visit, data) == 0) return 0;
    // The next node is settled before the visit, so `visit` may free the current one. `kStopWalk`
    // ends the walk with this node unvisited.
    OSTREENODE* next = choose_next ? choose_next(node, visit, data) : node->next;
    if (next == kStopWalk) return 0;
    result = visit(std::exchange(node, next), data);
  }
  return result;
}
