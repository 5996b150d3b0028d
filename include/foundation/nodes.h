// QWISOLAT: intrusive lists and trees. The caller owns the records, which derive from a node, and
// the head or root variable. A node that is linked nowhere has null links.
//
// An insert with a null reference into an empty list or tree makes the node its head or root.
// Inserting a node at itself, or removing one that is not linked, records `RV_ListBroken` or
// `RV_TreeBroken` (both fatal by default), changes nothing and returns 0.
#pragma once

#include "platform/types.h"

struct OSLISTNODE {
  OSLISTNODE* previous = nullptr;
  OSLISTNODE* next = nullptr;
};

struct OSTREENODE {
  OSTREENODE* previous = nullptr;
  OSTREENODE* next = nullptr;
  OSTREENODE* parent = nullptr;
  OSTREENODE* firstChild = nullptr;
};

/// Visits an `OSLISTNODE` or an `OSTREENODE`, which it may unlink or free. 0 stops the walk.
using OSNODEENUMPROC = int16_t (*)(void* node, intptr_t data);

/// Chooses the node after `node`: null for none, or `brevon::kStopWalk`.
using OSTREENEXTPROC = OSTREENODE* (*)(OSTREENODE* node, OSNODEENUMPROC visit, intptr_t data);

namespace brevon {
/// Ends a tree walk with 0, before the current node is visited.
inline OSTREENODE* const kStopWalk = FromParam<OSTREENODE>(-1);
}  // namespace brevon

/// A null reference is the first node.
BRV_EXPORT BOOL OSLISTINSERTBEFORENODE(OSLISTNODE** head, OSLISTNODE* reference, OSLISTNODE* node);
/// A null reference is the last node.
BRV_EXPORT BOOL OSLISTINSERTAFTERNODE(OSLISTNODE** head, OSLISTNODE* reference, OSLISTNODE* node);
BRV_EXPORT BOOL OSLISTREMOVENODE(OSLISTNODE** head, OSLISTNODE* node);
/// Visits `start` and the nodes after it. Returns the last visit's result; 1 when there was none.
BRV_EXPORT int16_t REALOSLISTNODEENUM(OSLISTNODE* start, OSNODEENUMPROC visit, intptr_t data);

/// Inserts a sibling. A null reference is the first, respectively the last, top-level node.
BRV_EXPORT BOOL OSTREEINSERTBEFORENODE(OSTREENODE** root, OSTREENODE* reference, OSTREENODE* node);
BRV_EXPORT BOOL OSTREEINSERTAFTERNODE(OSTREENODE** root, OSTREENODE* reference, OSTREENODE* node);
/// `node` takes the place of `reference` (null: the first top-level node) and becomes its parent.
BRV_EXPORT BOOL OSTREEINSERTABOVENODE(OSTREENODE** root, OSTREENODE* reference, OSTREENODE* node);
/// `node` becomes the first child of `reference` (null: the leaf that first children lead to).
BRV_EXPORT BOOL OSTREEINSERTBELOWNODE(OSTREENODE** root, OSTREENODE* reference, OSTREENODE* node);
/// Unlinks a node; its children stay with it.
BRV_EXPORT BOOL OSTREEREMOVENODE(OSTREENODE** root, OSTREENODE* node);
/// Visits `start` and its later siblings, each after its children; or, with `choose_next`, only the
/// nodes it chooses. Returns the last visit's result; 1 when there was none.
BRV_EXPORT int16_t OSTREENODEENUM(OSTREENODE* start, OSTREENEXTPROC choose_next,
                                  OSNODEENUMPROC visit, intptr_t data);
