// Scrolling a virtual list costs the same however long the list is, and selecting by reference
// costs each reference about the same however many are selected.
#include <string>

#include "bench/support/measure.h"
#include "controls/gadgets.h"
#include "controls/virtual_list.h"
#include "foundation/instance.h"
#include "platform/paint.h"
#include "platform/scroll_bar.h"
#include "tests/support/reference.h"
#include "tests/support/site.h"

namespace brevon::bench {
namespace {

using testing::Reference;
using testing::ReferenceOf;

constexpr int kRows = 20;
constexpr int kPagesEach = 20;
constexpr SIZE kBoxSize{200, kRows * 20};
constexpr uint16_t kCache = 200;
constexpr uint16_t kFetch = 60;
constexpr size_t kDigits = 8;
constexpr uint16_t kSelectReference = 1;  ///< As the mode of `DVLISTBOX_SETSELREF`.

int32_t SupplyIndexes(HWND window, uint16_t code, void* block, intptr_t) {
  if (code != VLBCB_FETCH && code != VLBCB_FILL) return 0;
  uint32_t first = 0;
  uint32_t last = kRows - 1;
  if (code == VLBCB_FETCH) {
    first = static_cast<VLBFETCHBLOCK*>(block)->first;
    last = static_cast<VLBFETCHBLOCK*>(block)->last;
  }
  for (uint32_t index = first; index <= last; ++index) {
    // Of one length on both lists, so that both draw as much.
    std::string text = std::to_string(index);
    text.insert(0, kDigits - text.size(), '0');
    VLISTBOX_ADDSTRING(window, index, ("Item " + text).c_str(), index);
  }
  return 0;
}

/// Pages down from the middle of a list of `count` items.
Side Paging(uint32_t count) {
  return [count](benchmark::State& state) {
    const testing::Site site;
    const ClientTask task;
    REGISTERGADGETS(0);
    const HWND box = CreateWindow(kVListBoxClass, "", WS_POPUP | WS_VISIBLE | WS_VSCROLL, 0, 0,
                                  kBoxSize.cx, kBoxSize.cy, nullptr);
    VLISTBOX_INITIALIZE(box, count, kCache, kFetch, SupplyIndexes, 0);
    const uint32_t start = count / 2 - kPagesEach * kRows;  // Room for every page on both lists.
    while (state.KeepRunning()) {
      state.PauseTiming();
      VLISTBOX_SETTOPINDEX(box, start);
      UpdateWindow(box);
      state.ResumeTiming();
      for (int page = 0; page < kPagesEach; ++page) {
        SendMessage(box, WM_VSCROLL, SB_PAGEDOWN);
        UpdateWindow(box);
      }
    }
    if (VLISTBOX_GETTOPINDEX(box) <= start) state.SkipWithError("the list did not scroll");
    DestroyWindow(box);
    UNREGISTERGADGETS();
    Items(state, kPagesEach);
  };
}

int32_t SupplyReferences(HWND window, uint16_t code, void* block, intptr_t) {
  if (code != VLBCB_FETCH && code != VLBCB_FILL) return 0;
  int32_t first = 0;
  uint32_t count = kRows;
  if (code == VLBCB_FETCH) {
    const auto* fetch = static_cast<DVLBFETCHBLOCK*>(block);
    first = fetch->position == DVLB_FROMTOP ? 0 : fetch->position;
    count = fetch->count;
  }
  for (int32_t position = first; position < first + int32_t(count); ++position) {
    const Reference reference = ReferenceOf(position);
    DVLISTBOX_ADDSTRING(window, position, reference.data(), "Record", position);
  }
  return 0;
}

/// Selects `count` references one by one, spread over the keys so that each lands in the middle.
Side Selecting(uint32_t count) {
  return [count](benchmark::State& state) {
    const testing::Site site;
    const ClientTask task;
    REGISTERGADGETS(0);
    const HWND box =
        CreateWindow(kDVListBoxClass, "", WS_POPUP | WS_VISIBLE | WS_VSCROLL | VLBS_MULTIPLESEL, 0,
                     0, kBoxSize.cx, kBoxSize.cy, nullptr);
    DVLISTBOX_INITIALIZE(box, 1'000'000, kCache, kFetch, sizeof(Reference), SupplyReferences, 0);
    UpdateWindow(box);
    while (state.KeepRunning()) {
      state.PauseTiming();
      DVLISTBOX_SETSELITEMS(box, 0, nullptr);
      state.ResumeTiming();
      for (uint32_t i = 0; i < count; ++i) {
        // Two primes: the first visits every key below `count` once, the second spreads them.
        const Reference reference = ReferenceOf(i * 7919 % count * 97);
        DVLISTBOX_SETSELREF(box, kSelectReference, reference.data());
      }
    }
    if (DVLISTBOX_GETSELCOUNT(box) != count) state.SkipWithError("not all were selected");
    DestroyWindow(box);
    UNREGISTERGADGETS();
    Items(state, count);
  };
}

// Short measures: more rounds, so that a busy machine disturbs them less.
const Measure kListGrowth({.name = "list-growth",
                           .limit = 1.2,
                           .ours = Paging(1'000'000),
                           .reference = Paging(1'000),
                           .rounds = 7});

const Measure kSelectionGrowth({.name = "selection-growth",
                                .limit = 2,
                                .ours = Selecting(10'000),
                                .reference = Selecting(1'000),
                                .rounds = 7});

}  // namespace
}  // namespace brevon::bench
