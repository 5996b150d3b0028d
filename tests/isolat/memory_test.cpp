// Heaps, lists, trees and formatted strings.
#include "foundation/memory.h"

#include "foundation/format.h"
#include "foundation/nodes.h"
#include "tests/support/client.h"

namespace brevon::testing {
namespace {

using MemoryTest = ClientTest;

// A block stays valid after its heap is destroyed and must then be freed on its own.
TEST_F(MemoryTest, FarBlocksGrowWithZerosAndOutliveTheirHeap) {
  const OSFARHEAP heap = OSFARLOCALCREATE();
  auto* block = static_cast<char*>(OSFARLOCALALLOC(heap, 64));
  EXPECT_EQ(std::string(block, 64), std::string(64, '\0'));
  std::memset(block, 'x', 64);
  OSFARLOCALDESTROY(heap);

  // Shrinking to 2 and growing to 0xFFFF must not bring back the old x's: after "xx" come 0xFFFF -
  // 2 = 0xFFFD zeros.
  block = static_cast<char*>(OSFARLOCALREALLOC(OSFARLOCALREALLOC(block, 2), 0xFFFF));
  EXPECT_EQ(std::string(block, 0xFFFF), "xx" + std::string(0xFFFD, '\0'));
  OSFARLOCALFREE(block);

  EXPECT_EQ(OSFARLOCALALLOC(nullptr, 8), nullptr);
  EXPECT_EQ(TakeError(), RV_OutOfLocalMemory);
}

TEST_F(MemoryTest, ARefusedGlobalBlockRecordsItsSize) {
  constexpr uint32_t kTooLarge = kMaxGlobalBlock + 1;
  EXPECT_FALSE(OSGLOBALALLOC(GHND, kTooLarge));
  EXPECT_EQ(TakeError(), RV_OutOfGlobalMemory);
  EXPECT_EQ(OSERRORGETERRORINFO()->number, kTooLarge);

  const UniqueGlobal block(OSGLOBALALLOC(GHND, 10));
  // A failed resize leaves the old block and its size as they were, so the handle still owns it
  // and frees it.
  EXPECT_FALSE(OSGLOBALREALLOC(block.get(), kTooLarge, GHND));
  EXPECT_EQ(TakeError(), RV_OutOfGlobalMemory);
  EXPECT_EQ(OSGLOBALSIZE(block.get()), 10u);
}

// 0x80 is 128 and thus greater than 1; as a signed char it would be -128 and come first. With a
// length of 0 the pointers don't matter.
TEST_F(MemoryTest, BytesCompareUnsigned) {
  EXPECT_EQ(OSMEMCMP("a\x80", "a\x01", 2), 1);
  EXPECT_EQ(OSMEMCMP("a\x01", "a\x80", 2), -1);
  EXPECT_EQ(OSMEMCMP(nullptr, nullptr, 0), 0);
}

// The links are the base class, so the pointer that a walk hands to its callback can be cast back
// to the whole node.
template <typename Links>
struct Named : Links {
  Named(char letter) : name(letter) {}
  char name;

  /// Adds the name to a string. A node called '!' stops the walk.
  static int16_t Collect(void* node, intptr_t names) {
    *FromParam<std::string>(names) += static_cast<Named*>(node)->name;
    // Any result but 0 lets the walk go on. The odd 7 shows that the walk returns the last
    // callback's result and not a plain true.
    return static_cast<Named*>(node)->name == '!' ? 0 : 7;
  }
};
using Item = Named<OSLISTNODE>;
using Branch = Named<OSTREENODE>;

/// The names along a chain, with children in brackets; every backward link is checked.
template <typename Links>
std::string Shape(Links* node, Links* parent = nullptr) {
  std::string shape;
  // The exchange moves node forward and hands back the node just left, which the next one must
  // name as its previous.
  for (Links* previous = nullptr; node; previous = std::exchange(node, node->next)) {
    EXPECT_EQ(node->previous, previous);
    shape += static_cast<Named<Links>*>(node)->name;
    if constexpr (std::is_same_v<Links, OSTREENODE>) {
      EXPECT_EQ(node->parent, parent);
      if (node->firstChild) shape += '(' + Shape(node->firstChild, node) + ')';
    }
  }
  return shape;
}

// A null neighbour means the end of the list when inserting after, and its start when inserting
// before. The list grows as b, ab, abd, abcd, ab!cd.
TEST_F(MemoryTest, Lists) {
  Item a('a'), b('b'), c('c'), d('d'), stop('!');
  OSLISTNODE* head = nullptr;
  OSLISTINSERTAFTERNODE(&head, nullptr, &b);
  OSLISTINSERTBEFORENODE(&head, nullptr, &a);
  OSLISTINSERTAFTERNODE(&head, nullptr, &d);
  OSLISTINSERTBEFORENODE(&head, &d, &c);
  OSLISTINSERTAFTERNODE(&head, &b, &stop);
  EXPECT_EQ(Shape(head), "ab!cd");

  std::string names;
  EXPECT_EQ(REALOSLISTNODEENUM(head, Item::Collect, ToParam(&names)), 0);
  EXPECT_EQ(REALOSLISTNODEENUM(&c, Item::Collect, ToParam(&names)), 7);
  EXPECT_EQ(names, "ab!cd");

  EXPECT_TRUE(OSLISTREMOVENODE(&head, &stop));
  const ExpectedError broken(RV_ListBroken);
  // A node that is not in the list can't be removed, and one that is already linked can't be
  // inserted again. Both leave the list untouched.
  EXPECT_TRUE(!OSLISTREMOVENODE(&head, &stop) && broken.Take());
  EXPECT_TRUE(!OSLISTINSERTAFTERNODE(&head, nullptr, &d) && broken.Take());
  EXPECT_EQ(Shape(head), "abcd");

  // The callback unlinks the very node it is given, so the walk has to fetch the next node before
  // calling it.
  const OSNODEENUMPROC remove = [](void* node, intptr_t list) {
    return OSLISTREMOVENODE(FromParam<OSLISTNODE*>(list), static_cast<OSLISTNODE*>(node));
  };
  EXPECT_EQ(REALOSLISTNODEENUM(head, remove, ToParam(&head)), 1);
  EXPECT_EQ(head, nullptr);
}

// The tree grows as b, p(b), p(ab), p(abc), p(abc)q. With no node given, d then goes below the
// deepest first child, a, and finally r takes the place of b and has it as its child.
TEST_F(MemoryTest, Trees) {
  Branch a('a'), b('b'), c('c'), d('d'), p('p'), q('q'), r('r');
  OSTREENODE* root = nullptr;
  OSTREEINSERTBELOWNODE(&root, nullptr, &b);
  OSTREEINSERTABOVENODE(&root, nullptr, &p);
  OSTREEINSERTBEFORENODE(&root, &b, &a);
  OSTREEINSERTAFTERNODE(&root, &b, &c);
  OSTREEINSERTAFTERNODE(&root, nullptr, &q);
  OSTREEINSERTBELOWNODE(&root, nullptr, &d);
  OSTREEINSERTABOVENODE(&root, &b, &r);
  EXPECT_EQ(Shape(root), "p(a(d)r(b)c)q");

  const auto walk = [](OSTREENODE* start, OSTREENEXTPROC choose) {
    std::string names;
    const int16_t result = OSTREENODEENUM(start, choose, Branch::Collect, ToParam(&names));
    return names + std::to_string(result);
  };
  // Children come before their parent, so d precedes a. A walk from r goes on to its sibling c but
  // doesn't climb to p.
  EXPECT_EQ(walk(root, nullptr), "dabrcpq7");
  EXPECT_EQ(walk(&r, nullptr), "brc7");
  const OSTREENEXTPROC upwards = [](OSTREENODE* node, OSNODEENUMPROC, intptr_t) {
    return node->parent ? node->parent : kStopWalk;
  };
  // The next node is chosen before the current one is visited. For p, which has no parent, the
  // choice is kStopWalk, so p is not collected and the result is 0.
  EXPECT_EQ(walk(&b, upwards), "br0");
  b.name = '!';
  EXPECT_EQ(walk(root, nullptr), "da!0");

  // A removed node takes its children along, and removing the first top node moves the root on to
  // q.
  EXPECT_TRUE(OSTREEREMOVENODE(&root, &a) && OSTREEREMOVENODE(&root, &p));
  EXPECT_EQ(Shape(root) + Shape<OSTREENODE>(&p) + Shape<OSTREENODE>(&a), "qp(r(!)c)a(d)");
  const ExpectedError broken(RV_TreeBroken);
  EXPECT_TRUE(!OSTREEREMOVENODE(&root, &p) && broken.Take());
  // A node can't be placed below itself, which would close a circle.
  EXPECT_TRUE(!OSTREEINSERTBELOWNODE(&root, &q, &q) && broken.Take());
}

// An argument can be used twice or out of order, and without positions they are taken in turn. An
// @ that starts no valid position stays as text, and a missing argument, like the ninth, gives
// nothing.
TEST_F(MemoryTest, FormatsTakeArgumentsByPosition) {
  const std::pair<const char*, const char*> cases[] = {
      {"@2%s has @1%d", "Ann has 3"},
      {"@3%ld @3%lx", "70000 11170"},
      {"%d %s", "3 Ann"},
      {"a@b @1x @0%d@", "a@b @1x @03@"},
      {"[@9%s]", "[]"},
  };
  for (const auto& [format, text] : cases) {
    EXPECT_EQ(FormatPositional(format, PackArgs(3, "Ann", 70000)), text);
  }
  char text[5];
  // Here the size leaves out the closing null: four letters and the null fill the five bytes.
  EXPECT_EQ(_OSRSPRINTF(text, 4, "@1%s", "overflow"), 4);
  EXPECT_STREQ(text, "over");
  // This variant does not know positions: "@1" is plain text, and 2 follows it.
  EXPECT_EQ(_OSCSPRINTF(text, 4, "@1%d", 2), 3);
  EXPECT_STREQ(text, "@12");
}

}  // namespace
}  // namespace brevon::testing
