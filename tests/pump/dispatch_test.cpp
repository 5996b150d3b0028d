// Handler chains, the object tree and painting.
#include "services/ids/general.h"
#include "tests/pump/pump_test.h"

namespace brevon::testing {
namespace {

using Chains = PumpTest;

TEST_F(Chains, AHandlerKeepsItsMessageFromThePreviousProcedureUnlessItAsks) {
  // Plays the previous window procedure: it answers 5 to kPing, so a result of 5 below means that
  // the message got through to it.
  host_->handler = [](uint16_t message, WPARAM, LPARAM) {
    return message == kPing ? std::optional<LRESULT>(5) : std::nullopt;
  };
  EXPECT_EQ(SendMessage(window_, kPing), 5);
  // The parameters of the message steer the handler: wParam says whether to pass the message on,
  // lParam is the result it returns.
  const PUMPHANDLER handler = On(kPing, [](PUMPEVENT& event) {
    event.result = 7;
    event.passOn = event.wParam;
    if (event.lParam == PUMP_ERROR) Fail(RV_BadDIB);
    return static_cast<PUMPRESULT>(event.lParam);
  });
  EXPECT_EQ(SendMessage(window_, kPing, false, PUMP_CONTINUE), 7);
  // Passing on replaces the handler's 7 by the 5 of the previous procedure. In the next call
  // PUMP_STOP overrules the same request, and 7 stays.
  EXPECT_EQ(SendMessage(window_, kPing, true, PUMP_CONTINUE), 5);
  EXPECT_EQ(SendMessage(window_, kPing, true, PUMP_STOP), 7);
  EXPECT_EQ(SendMessage(window_, kPing, false, PUMP_ERROR), 7);
  EXPECT_EQ(shown_, std::vector{RV_BadDIB});
  // Sending the message showed the error to the user. Raising the event hands it to the caller
  // instead, as the result and a pending error.
  EXPECT_EQ(Raise(kPing), PUMP_ERROR);
  EXPECT_EQ(PendingError(), RV_BadDIB);

  EXPECT_TRUE(PUMPREMOVEEVENTEVENT(window_, kPing, handler));
  EXPECT_EQ(SendMessage(window_, kPing), 5);
  EXPECT_FALSE(PUMPREMOVEEVENTEVENT(window_, kPing, handler));
  EXPECT_EQ(PendingError(), RV_Failure);
}

TEST_F(Chains, HandlersRemoveThemselvesAndEachOther) {
  PUMPHANDLER second = nullptr;
  // second is captured by reference because it is assigned only after this handler has been added.
  const auto first = Bolt([&](PUMPEVENT& event) {
    PUMPREMOVEEVENTEVENT(window_, kPing, event.handler);
    PUMPREMOVEEVENTEVENT(window_, kPing, second);
    // The handler has just removed itself, so this nested event must not enter it again, although
    // its first call is still running.
    Raise(kPing);
    return Note("first")(event);
  });
  PUMPADDEVENTEVENT(window_, kPing, PUMP_TAIL, first, RunBolted,
                    [](HWND, PUMPBOLT*) -> BOOL { return log_.push_back("removed"), true; });
  second = On(kPing, Note("second"));
  On(kPing, Note("third"));
  Raise(kPing);
  Raise(kPing);
  // The nested event reaches "third" alone, then "first" notes itself. Its removal procedure waits
  // until that call has returned, after which the outer event goes on to "third". The last entry
  // is the second Raise. "second" was removed before its turn came.
  EXPECT_EQ(Take(), (Log{"third", "first", "removed", "third", "third"}));
}

TEST_F(Chains, TransientsEndAtTheirTriggers) {
  constexpr uint16_t kEnd = kPing + 1;
  for (const char* name : {"a", "b"}) {
    // The trigger is the event itself, so each of these runs once. Both are added at the head,
    // which puts b before a.
    PUMPADDTRANSIENTEVENTEVENT(window_, kPing, PUMP_HEAD, Bolt(Note(name)), RunBolted, {}, kPing);
  }
  PUMPADDTRANSIENTEVENTEVENT(window_, kPing, PUMP_TAIL, Bolt(Note("c")), RunBolted, {}, kEnd);
  for (const uint16_t message : {kPing, kPing, kEnd, kPing}) Raise(message);
  // The first event reaches b, a and c, the second c alone. kEnd then removes c, and the last
  // event finds nobody.
  EXPECT_EQ(Take(), (Log{"b", "a", "c", "c"}));

  On(PUMPEV_COMMANDENABLED, Note("+"));
  On(PUMPEV_COMMANDDISABLED, Note("-"));
  PUMPADDTRANSIENTCOMMANDEVENT(window_, 9, PUMP_HEAD, Bolt(Note("once")), RunBolted, {}, 9);
  PUMPADDEVENTTRANSIENTCOMMANDEVENT(window_, 8, 0, Bolt(Note("menu")), RunBolted, {}, kEnd);
  PUMPADDEVENTTRANSIENTCONTROLNOTIFYEVENT(window_, 8, 0, Bolt(Note("control")), RunBolted, {},
                                          kEnd);
  for (int round = 0; round < 2; ++round) {
    SendMessage(window_, WM_COMMAND, 9, 0);
    // A window in lParam makes this a control's notification, while the next line sends the same
    // number as a menu command. Each must reach its own handler.
    SendMessage(window_, WM_COMMAND, 8, MAKELONG(window_, 0));
    SendMessage(window_, WM_COMMAND, 8, 0);
    Raise(kEnd);
  }
  // Only the two command handlers enable a command, hence two plus signs. "once" ends after its
  // call and disables command 9, and kEnd disables command 8.
  EXPECT_EQ(Take(), (Log{"+", "+", "once", "-", "control", "menu", "-"}));
  // In the second round no handler is left, so the three commands go on to the previous procedure.
  EXPECT_EQ(host_->Take().size(), 3u);
}

TEST_F(Chains, AOneShotHandlerGoesAfterItsCallWhateverItAnswers) {
  constexpr uint16_t kCommand = 9;
  const PUMPREMOVEPROC removed = [](HWND, PUMPBOLT*) -> BOOL {
    return log_.push_back("removed"), true;
  };
  for (const PUMPRESULT answer : {PUMP_CONTINUE, PUMP_STOP, PUMP_ERROR}) {
    SCOPED_TRACE(answer);
    PUMPADDTRANSIENTEVENTEVENT(window_, kPing, PUMP_HEAD, Bolt(Note("ping", answer)), RunBolted,
                               removed, kPing);
    PUMPADDTRANSIENTCOMMANDEVENT(window_, kCommand, PUMP_HEAD, Bolt(Note("command", answer)),
                                 RunBolted, removed, kCommand);
    // The first event gives the handler's own answer. The second finds the chain empty and gives
    // PUMP_CONTINUE, even after a handler that stopped the chain or failed.
    for (const PUMPRESULT expected : {answer, PUMP_CONTINUE}) {
      EXPECT_EQ(Raise(kPing), expected);
      EXPECT_EQ(PUMPRAISEOBJECTEVENT(window_, WM_COMMAND, kCommand, 0), expected);
    }
    EXPECT_EQ(Take(), (Log{"ping", "removed", "command", "removed"}));
    EXPECT_FALSE(PUMPISCOMMANDENABLED(window_, kCommand));
  }
}

TEST_F(Chains, AFailedStateChangeTakesBackWhatNoInnerOneKept) {
  PUMPPREPAREFORSTATECHANGE(window_);
  On(kPing, Note("outer"));
  // A handler that was both added and removed within the change leaves nothing to take back, and
  // undoing must cope with that.
  PUMPREMOVEEVENTEVENT(window_, kPing, On(kPing, Note("removed")));
  OnCommand(4, Note("command"));
  PUMPPREPAREFORSTATECHANGE(window_);
  On(kPing, Note("inner"));
  // The inner change is kept and the outer one then fails. What the inner one added stays, while
  // the outer handler and the command are taken back.
  PUMPFINISHEDSTATECHANGE(window_, true);
  PUMPFINISHEDSTATECHANGE(window_, false);
  Raise(kPing);
  EXPECT_EQ(Take(), Log{"inner"});
  EXPECT_FALSE(PUMPISCOMMANDENABLED(window_, 4));
}

TEST_F(Chains, DestroyingInsideAHandlerCompletesAfterTheOutermostDispatch) {
  Watch(0, PUMPEV_PURGE, "purge");
  // Raises a second event before it notes itself, so the window is destroyed two dispatches deep.
  On(kPing, [&](PUMPEVENT& event) { return Raise(kPing + 1), Note("outer")(event); });
  On(kPing, Note("never"));
  On(kPing + 1, [&](PUMPEVENT& event) {
    DestroyWindow(window_);
    // Destroying reports success at once, but the purge has to wait, because two handlers are
    // still running on this pump.
    EXPECT_TRUE(PUMPDESTROY(window_));
    return Note("inner")(event);
  });
  SendMessage(window_, kPing);
  // The running handlers finish, "never" is no longer called, and the purge comes last.
  EXPECT_EQ(Take(), (Log{"inner", "outer", "purge 0:0"}));
  EXPECT_EQ(Raise(kPing), PUMP_ERROR);
  EXPECT_EQ(PendingError(), RV_Warning);
}

TEST_F(Chains, AFailedRemovalLeavesThePumpForAnotherTry) {
  // The removal procedure refuses, which is what makes PUMPDESTROY fail below.
  PUMPADDEVENTEVENT(window_, kPing, 0, nullptr, PUMPFMSTOPCHAIN,
                    [](HWND, PUMPBOLT*) -> BOOL { return false; });
  PUMPDISENGAGE(window_);
  EXPECT_FALSE(PUMPDESTROY(window_));
  // A destroyed pump would answer PUMP_ERROR, as the test above shows.
  EXPECT_EQ(Raise(kPing), PUMP_CONTINUE);
}

TEST_F(Chains, AHeadingIsSharedByItsUsesAndRefusedOnceTheyHaveEnded) {
  const PUMPHEADING heading = PUMPADDHEADING(window_, 7, "seven");
  EXPECT_EQ(PUMPADDHEADING(window_, 7, "seven"), heading);
  // The text is compared with its case, so this is a heading of its own under the same number.
  const PUMPHEADING other = PUMPADDHEADING(window_, 7, "Seven");
  EXPECT_NE(other, heading);
  const char* text = nullptr;
  // The heading was added twice and so has two uses: it must still answer after the first removal.
  for (int use = 0; use < 2; ++use) {
    EXPECT_TRUE(PUMPGETHEADINGINFO(window_, heading, nullptr, &text));
    EXPECT_STREQ(text, "seven");
    EXPECT_TRUE(PUMPREMOVEHEADING(window_, heading));
  }
  // Removing it once more is harmless, whereas asking for its text is now refused.
  EXPECT_TRUE(PUMPREMOVEHEADING(window_, heading));
  EXPECT_FALSE(PUMPGETHEADINGINFO(window_, heading, nullptr, &text));
  EXPECT_EQ(PendingError(), RV_Warning);
  EXPECT_TRUE(PUMPGETHEADINGINFO(window_, other, nullptr, &text));
  EXPECT_STREQ(text, "Seven");
}

using Objects = PumpTest;

TEST_F(Objects, AnEventVisitsLaterSiblingsFirstAndDerivedClassesBeforeTheirBases) {
  Add({.classId = kItem, .id = 1, .rect = {0, 0, 50, 50}});
  // The corners are given in reverse order, yet the point (30, 30) between them must still hit the
  // object.
  const PUMPOBJECT upper = Add({.classId = kItem + 1, .id = 2, .rect = {60, 60, 20, 20}});
  Add({.classId = kItem, .id = 3, .rect = {20, 20, 35, 35}}, upper);
  // This is the latest sibling and covers the point as well, but it takes no events and must not
  // show in the log.
  Add({.classId = kItem, .id = 4, .flags = PUMPATTR_NOEVENTS, .rect = {0, 0, 50, 50}});
  Watch(kItem, kPing, "base");
  PUMPDERIVECLASS(window_, kItem, kItem + 1);
  PUMPADDOBJECTCLASSEVENT(window_, kItem + 1, 0, kPing,
                          [](auto...) { return log_.push_back("derived"), PUMP_CONTINUE; });
  PUMPADDOBJECTEVENT(window_, upper, false, 0, kPing,
                     [](auto...) { return log_.push_back("before"), PUMP_CONTINUE; });
  const auto after = PUMPADDOBJECTEVENT(window_, upper, true, 0, kPing,
                                        [](auto...) { return log_.push_back("after"), PUMP_STOP; });
  // Object 2 comes before 1 as the later sibling. Its own handler runs first, then its class, then
  // the base class, then its child 3. The handler added as "after" follows the child, and as it
  // stops the event, object 1 is not asked.
  EXPECT_EQ(Raise(kPing, {30, 30}), PUMP_STOP);
  EXPECT_EQ(Take(), (Log{"before", "derived", "base 2:0", "base 3:0", "after"}));

  PUMPREMOVEOBJECTEVENT(window_, upper, true, after);
  PUMPPERFORMOBJECTEVENT(window_, kPing, 6, 0, upper);
  // Sent to object 2 by name, the event skips its child 3. With the stopping handler gone, it goes
  // on to object 1.
  EXPECT_EQ(Take(), (Log{"before", "derived", "base 2:6", "base 1:6"}));
  // The classes already derive the other way round, so this would close a circle.
  EXPECT_FALSE(PUMPDERIVECLASS(window_, kItem + 1, kItem));
}

TEST_F(Objects, AHiddenSubtreeTakesNoEventByPointButANamedObjectGetsItsOwn) {
  Add({.classId = kItem, .id = 1, .rect = {0, 0, 50, 50}});
  const PUMPOBJECT hidden = Add({.classId = kItem, .id = 2, .rect = {0, 0, 50, 50}});
  Add({.classId = kItem, .id = 4, .rect = {20, 20, 30, 30}}, hidden);
  const PUMPOBJECT child = Add({.classId = kItem, .id = 3, .rect = {20, 20, 30, 30}}, hidden);
  Add({.classId = kItem, .id = 5, .rect = {20, 20, 30, 30}}, child);
  Watch(kItem, kPing, "ping");
  PUMPHIDEOBJECT(window_, hidden);

  Raise(kPing, {25, 25});
  EXPECT_EQ(Take(), Log{"ping 1:0"});
  PUMPPERFORMOBJECTEVENT(window_, kPing, 0, 0, hidden);
  // Being hidden does not keep the event from the object it names, and afterwards it goes on to
  // the visible sibling below.
  EXPECT_EQ(Take(), (Log{"ping 2:0", "ping 1:0"}));
  PUMPPERFORMOBJECTEVENT(window_, kPing, 0, 0, child);
  // Within the hidden subtree just the named object hears it, not its child 5 or its sibling 4.
  EXPECT_EQ(Take(), Log{"ping 3:0"});

  PUMPSHOWOBJECT(window_, hidden);
  Raise(kPing, {25, 25});
  // Each object comes before its children, and a later sibling with its whole subtree before an
  // earlier one: 2, then 3 with 5, then 4, then 1.
  EXPECT_EQ(Take(), (Log{"ping 2:0", "ping 3:0", "ping 5:0", "ping 4:0", "ping 1:0"}));
}

TEST_F(Objects, RemovalWaitsUntilTheEventHasLeft) {
  const PUMPOBJECT parent = Add({.classId = kItem, .id = 1, .rect = {0, 0, 50, 50}});
  const PUMPOBJECT child = Add({.classId = kItem + 1, .id = 2, .rect = {0, 0, 9, 9}}, parent);
  Watch(kItem, PUMPEV_PURGE, "purge");
  Watch(kItem + 1, PUMPEV_PURGE, "purge");
  OnClass(kItem + 1, kPing, [&](PUMPEVENT& event, PUMPOBJECT) {
    // Removes the parent of the very object whose handler is running. From here on the objects
    // cannot be found, but they are purged only when the event is over.
    PUMPREMOVEOBJECTTREE(window_, parent);
    EXPECT_EQ(Find(1), nullptr);
    return Note("ping")(event);
  });
  PUMPPERFORMOBJECTEVENT(window_, kPing, 0, 0, child);
  EXPECT_EQ(Take(), (Log{"ping", "purge 1:0", "purge 2:0"}));
  EXPECT_EQ(Add({}), parent);  // The node is used again.

  OnClass(kItem, PUMPEV_CREATED, [](auto&&...) { return Fail(RV_BadDIB), PUMP_ERROR; });
  // A failure while the object is being created makes Add return null and keeps the error. The
  // half-made object is still purged, so its handlers can release what they hold.
  EXPECT_EQ(Add({.classId = kItem, .id = 5}), nullptr);
  EXPECT_EQ(PendingError(), RV_BadDIB);
  EXPECT_EQ(Take(), Log{"purge 5:0"});
}

TEST_F(Objects, OverlappingObjectsThatRaiseThemselvesAreAskedOnce) {
  for (uint32_t id : {1, 2, 3}) Add({.classId = kItem, .id = id, .rect = {0, 0, 9, 9}});
  OnClass(kItem, kPing, [&](PUMPEVENT& event, PUMPOBJECT object) {
    // The bottom is the end of the sibling order, where an event starts. A walk that stepped back
    // from object 2 in its new place would meet 3 again, so the order must not depend on such
    // moves.
    PUMPSENDOBJECTTOBOTTOM(window_, object);
    return Note(Id(object))(event);
  });
  Raise(kPing);
  EXPECT_EQ(Take(), (Log{"3", "2", "1"}));
}

TEST_F(Objects, AreFoundEnumeratedAndMoved) {
  const PUMPOBJECT left = Add({.id = 1, .rect = {10, 10, 100, 100}});
  // Reaches 20 beyond the right edge of its parent, which matters for the bounding rectangle
  // below.
  const PUMPOBJECT inner =
      Add({.classId = kItem, .id = 3, .state = 1, .rect = {80, 20, 120, 40}}, left);
  const PUMPOBJECT right = Add({.classId = kItem, .id = 3, .rect = {200, 90, 220, 150}});
  // Two objects have the id 3. The search over the whole tree finds the one on the root, the next
  // line the one below left.
  EXPECT_EQ(Find(3), right);
  EXPECT_EQ(PUMPGETCHILDOBJECTFROMID(window_, left, 3), inner);
  EXPECT_EQ(PUMPGETOBJECTFROMRECORD(window_, nullptr, 1, 0), inner);
  EXPECT_EQ(PUMPGETOBJECTFROMRECORD(window_, nullptr, 0, MAKELONG(0, PUMPATTR_EXCLUDECHILDREN)),
            left);
  EXPECT_EQ(PUMPLOCATECHILDFROMPOINT(window_, root_, {85, 25}, false, 0), inner);
  // The point lies in none of the rectangles, so the closest object is wanted. The flag changes
  // the answer: right is 10 across and 85 down from the point, inner 70 across and 15 down.
  EXPECT_EQ(PUMPLOCATECHILDFROMPOINT(window_, root_, {190, 5}, false, 0), right);
  EXPECT_EQ(PUMPLOCATECHILDFROMPOINT(window_, root_, {190, 5}, true, 0), inner);

  // Notes the left edge, which tells the objects apart, and on request removes the object while
  // the enumeration is still running.
  const PUMPENUMPROC note = [](HWND window, PUMPOBJECT object, intptr_t remove) -> BOOL {
    log_.push_back(std::to_string(PUMPOBJECTATTRIBUTES(window, object)->rect.left));
    return !remove || PUMPREMOVEOBJECTTREE(window, object);
  };
  PUMPENUMOBJECTCHILDRENBACK(window_, nullptr, note, false);
  // Backwards means the later sibling first, but a parent still comes before its child: 10 before
  // 80.
  EXPECT_EQ(Take(), (Log{"200", "10", "80"}));
  PUMPBRINGOBJECTTOTOP(window_, right);
  // The top is the start of the sibling order, so moving right there leaves left as the last
  // child.
  EXPECT_EQ(PUMPGETOBJECT(window_, root_, PUMPREL_LASTCHILD), left);

  RECT rect;
  const POINT offset{5, 0};
  PUMPMOVEOBJECTTREE(window_, left, &offset, true);
  PUMPGETLARGESTBOUNDINGRECT(window_, inner, &rect);
  // The child moved along with its parent, from 80 to 85. Its own right edge is now 125, but the
  // parent ends at 105 and cuts it off.
  EXPECT_EQ(rect, (RECT{85, 20, 105, 40}));
  PUMPENUMERATEOBJECTSOFCLASS(window_, nullptr, kItem, note, true);
  PUMPENUMERATEOBJECTCHILDREN(window_, nullptr, note, false);
  // The first two entries are the objects of the class, each removed as it was visited. The second
  // enumeration therefore finds left alone, now at 15.
  EXPECT_EQ(Take(), (Log{"200", "85", "15"}));
}

class Paints : public PumpTest {
 protected:
  // The mode is written before the pump is stopped and the site restarted, so the new start finds
  // it. Objects from before the restart are gone, and a test has to build its tree afterwards.
  void RestartInMode(int16_t mode) {
    OSWRITEPROFILEINT("Settings", "PaintMode", mode, SystemString(ids::kPrivateProfile).c_str(),
                      kProfilePrivate);
    Stop();
    site_.Restart();
    Start();
  }

  // Paints the object in the colour kept in its value and notes its id. GetPixel gives CLR_INVALID
  // outside the clipping region, so a star means that this call could draw on the point (45, 45).
  static BOOL Fill(HWND, HDC dc, PUMPOBJECT, PUMPATTRIBUTES* attributes) {
    FillSolid(dc, attributes->rect, static_cast<COLORREF>(attributes->value));
    log_.push_back(Format("%d%s", attributes->id, GetPixel(dc, 45, 45) == CLR_INVALID ? "" : "*"));
    return true;
  }
};

TEST_F(Paints, AllModesGiveOnePictureAndTheClippingOnesDrawNoPixelTwice) {
  for (const int16_t mode : {0, 1, 2, 3, 4, 7}) {
    SCOPED_TRACE(mode);
    RestartInMode(mode);
    At(root_).value = kWhite;
    PUMPSETOBJECTPAINTPROC(window_, root_, Fill);
    const auto add = [&](uint32_t id, uint16_t flags, RECT rect, COLORREF color,
                         PUMPOBJECT parent) {
      return Add({.id = id, .flags = flags, .rect = rect, .value = color}, parent, nullptr, Fill);
    };
    add(1, PUMPATTR_EXCLUDEABOVE, {20, 20, 60, 60}, kRed, root_);
    const PUMPOBJECT frame = add(2, PUMPATTR_CLIPCHILDREN, {100, 20, 120, 40}, kMagenta, root_);
    add(3, 0, {110, 30, 150, 70}, kBlue, frame);
    const PUMPOBJECT upper = add(4, 0, {40, 40, 80, 80}, kGreen, root_);
    // Would cover the point (45, 45) in black if hidden objects were painted.
    add(5, PUMPATTR_HIDDEN, {0, 0, 90, 90}, kBlack, root_);

    const bool clips = mode != 0 && mode != 3;
    // The root, object 1 and object 4 all contain the point. Without clipping each of them may
    // draw on it, with clipping just the topmost, 4.
    EXPECT_EQ(Take(), clips ? (Log{"0", "1", "2", "3", "4*"}) : (Log{"0*", "1*", "2", "3", "4*"}));
    // Object 1 has 40 by 40 pixels, 1600 in all, and object 4 covers 20 by 20 of them, which
    // leaves 1200.
    EXPECT_EQ(CountPixels(ClientPixels(window_), kRed), 1200);
    EXPECT_EQ(BoundsOf(ClientPixels(window_), kGreen), (RECT{40, 40, 80, 80}));
    // The blue child is cut to its frame: of {110, 30, 150, 70} only the part up to 120 and 40
    // remains.
    EXPECT_EQ(BoundsOf(ClientPixels(window_), kBlue), (RECT{110, 30, 120, 40}));

    PUMPHIDEOBJECT(window_, upper);
    EXPECT_EQ(CountPixels(ClientPixels(window_), kRed), 1600);
    EXPECT_EQ(CountPixels(ClientPixels(window_), kGreen), 0);
    // Two paint calls suit the root and object 1, the visible objects that meet the freed area.
    // The frame lies beside it and need not be drawn again.
    EXPECT_EQ(Take().size(), 2u);
  }
}

TEST_F(Paints, AShapedObjectCoversOnlyItsShape) {
  // The region is given relative to the object's corner: 10 wide from 0 becomes 20 to 30 on the
  // window. The red object keeps everything to the right of it.
  const auto shape = [](auto...) -> BOOL { return CreateRectRgn(0, 0, 10, 40).value; };
  Add({.flags = PUMPATTR_EXCLUDEABOVE, .rect = {20, 20, 60, 60}, .value = kRed}, {}, {}, Fill);
  Add({.flags = PUMPATTR_SHAPED, .rect = {20, 20, 60, 60}, .value = kBlue}, {}, shape, Fill);
  EXPECT_EQ(BoundsOf(ClientPixels(window_), kBlue), (RECT{20, 20, 30, 60}));
  EXPECT_EQ(BoundsOf(ClientPixels(window_), kRed), (RECT{30, 20, 60, 60}));
}

TEST_F(Paints, ADrawingErrorIsRetriedAndARunOfFailuresIsShownOnce) {
  PUMPSETOBJECTPAINTPROC(window_, root_, [](HWND, HDC, PUMPOBJECT, PUMPATTRIBUTES* root) -> BOOL {
    log_.push_back("paint");
    // value counts the failures still to come, and state holds the error to fail with. Once the
    // count is used up, painting succeeds.
    return root->value-- <= 0 || Fail(static_cast<RV>(root->state));
  });
  // Returns the number of paint calls that one invalidation led to, so 2 means that the painting
  // was tried again.
  const auto paints = [&](RV error, int failures) {
    At(root_).state = error;
    At(root_).value = failures;
    PUMPINVALIDATEOBJECT(window_, root_);
    return Take().size();
  };
  EXPECT_EQ(paints(RV_GDIError, 1), 2u);
  EXPECT_EQ(paints(RV_BadDIB, 1), 1u);
  // The retry fails too, but the failure before it was already shown and no painting has succeeded
  // since, so nothing new is shown.
  EXPECT_EQ(paints(RV_GDIError, 2), 2u);
  // This success ends the run of failures, which is why the next error is shown again.
  EXPECT_EQ(paints(RV_BadDIB, 0), 1u);
  EXPECT_EQ(paints(RV_UserError, 2), 2u);
  EXPECT_EQ(shown_, (std::vector{RV_BadDIB, RV_UserError}));
}

TEST_F(Paints, TheRootFollowsTheClientAreaAndANestedResizeIsConsumed) {
  On(PUMPEV_RESIZED, [&](PUMPEVENT& event) {
    // A size message from inside the handler must not raise the event again, or the handler would
    // call itself without end.
    SendMessage(window_, WM_SIZE);
    return Note("resized")(event);
  });
  MoveWindow(window_, {10, 10, 200, 150});
  EXPECT_EQ(At(root_).rect, ClientRect(window_));
  EXPECT_EQ(Take(), Log{"resized"});
}

}  // namespace
}  // namespace brevon::testing
