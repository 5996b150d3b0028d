// A pumped window whose handlers are closures, and a log of what they saw.
#pragma once

#include <deque>
#include <map>

#include "common/pump_selection.h"
#include "common/pump_stock.h"
#include "foundation/error_display.h"
#include "tests/support/database.h"
#include "tests/support/drawing_test.h"
#include "tests/support/window_test.h"

namespace brevon::testing {

using Log = std::vector<std::string>;

class PumpTest : public SiteTest {
 protected:
  using Action = std::function<PUMPRESULT(PUMPEVENT&)>;
  using ObjectAction = std::function<PUMPRESULT(PUMPEVENT&, PUMPOBJECT)>;

  explicit PumpTest(uint32_t flags = 0) : flags_(flags) {
    self_ = this;
    log_.clear();
  }
  void SetUp() override { Start(); }
  void TearDown() override { Stop(); }

  void Start() {
    FreezeClock({2027, 3, 8, 9});
    client_.emplace();
    UIERRORREGISTERCALLBACK(0, [](HWND, OSERRORINFO* error) -> BOOL {
      self_->shown_.push_back(error->rv);
      return true;
    });
    objects_at_start_ = LiveDrawingObjects();
    window_ = host_.emplace(SIZE{300, 200}).window();
    ASSERT_TRUE(PUMPCREATE(window_, flags_) && PUMPENGAGE(window_));
    root_ = Find(0);
    user::Settle();
  }

  void Stop() {
    host_.reset();
    EXPECT_TRUE(PUMPDESTROY(window_));
    EXPECT_EQ(LiveDrawingObjects(), objects_at_start_);
    records_.clear();
    table_.reset();
    file_.reset();
    client_.reset();
  }

  /// Opens records 1 to `count` of a new table, as `records_[1]` and so on.
  void MakeRecords(int count) {
    file_ = NewUnsharedDatabase();
    table_ = NewTable(file_.get(), "Rows", 700, {{0, "Number", kTypeLong | kFieldIndexed, 1}});
    records_.resize(1);
    for (int32_t number = 1; number <= count; ++number) {
      const Record& record = records_.emplace_back(CreateRecord(table_.get()));
      ASSERT_TRUE(record.Put(kFirstOwnField, number) && record.Commit());
    }
    OpenRecord(table_.get(), kFirstOwnField, 1);
  }

  PUMPOBJECT Find(uint32_t id) const { return PUMPGETOBJECTFROMID(window_, id); }
  PUMPATTRIBUTES& At(PUMPOBJECT object) const { return *PUMPOBJECTATTRIBUTES(window_, object); }
  std::string Id(PUMPOBJECT object) const { return object ? std::to_string(At(object).id) : "-"; }

  PUMPOBJECT Add(PUMPATTRIBUTES attributes, PUMPOBJECT parent = nullptr,
                 PUMPFASTPAINTPROC fast_paint = nullptr, PUMPPAINTPROC paint = nullptr) const {
    return PUMPAPPENDCHILDOBJECT(window_, parent ? parent : root_, &attributes, paint, fast_paint);
  }

  static PUMPRESULT RunBolted(PUMPEVENT* event, PUMPBOLT* bolt) {
    return (*FromParam<Action>(bolt->values[0]))(*event);
  }
  const PUMPBOLT* Bolt(Action action) {
    return &bolts_.emplace_back(PUMPBOLT{{ToParam(&actions_.emplace_back(std::move(action)))}});
  }
  Action Note(std::string text, PUMPRESULT result = PUMP_CONTINUE) {
    return [=, this](PUMPEVENT&) { return log_.push_back(text), result; };
  }
  PUMPHANDLER On(uint16_t message, Action action) {
    return PUMPADDEVENTEVENT(window_, message, PUMP_TAIL, Bolt(action), RunBolted, nullptr);
  }
  PUMPHANDLER OnCommand(uint16_t id, Action action) {
    return PUMPADDCOMMANDEVENT(window_, id, PUMP_TAIL, Bolt(action), RunBolted, nullptr);
  }

  static PUMPRESULT RunForObject(PUMPEVENT* event, PUMPOBJECT object, PUMPATTRIBUTES*) {
    return ObjectAction(self_->object_actions_[event->message])(*event, object);
  }
  /// There is one such action for each message.
  PUMPOBJECTHANDLER OnClass(uint32_t class_id, uint16_t message, ObjectAction action) {
    object_actions_[message] = std::move(action);
    return PUMPADDOBJECTCLASSEVENT(window_, class_id, PUMP_TAIL, message, RunForObject);
  }
  /// Logs "text id:wParam".
  void Watch(uint32_t class_id, uint16_t message, std::string text) {
    OnClass(class_id, message, [=, this](PUMPEVENT& event, PUMPOBJECT object) {
      log_.push_back(text + " " + Id(object) + ":" + std::to_string(event.wParam));
      return PUMP_CONTINUE;
    });
  }
  void Answers(uint32_t class_id, uint16_t message) const {
    PUMPADDOBJECTCLASSEVENT(window_, class_id, PUMP_TAIL, message, PUMPFMOBJECTRETURN);
  }

  PUMPRESULT Raise(uint16_t message, POINT point = {}) const {
    return PUMPRAISEOBJECTEVENT(window_, message, 0, 0, &point);
  }
  /// Plays the queued input, and gives the log since the last call.
  Log Take() {
    user::Settle();
    return std::exchange(log_, {});
  }
  static RV PendingError() {
    const ScopeExit clear(OSERRORCLEARERROR);
    return OSERRORGETERRORVALUE();
  }

  static constexpr uint16_t kPing = WM_USER + 50;
  static constexpr uint32_t kItem = 0x2001;

  static inline PumpTest* self_;
  const uint32_t flags_;
  std::optional<DatabaseClient> client_;
  std::optional<Host> host_;
  HWND window_;
  PUMPOBJECT root_ = nullptr;
  DatabaseFile file_;
  Table table_;
  std::vector<Record> records_;
  static inline Log log_;
  std::vector<RV> shown_;

 private:
  size_t objects_at_start_ = 0;
  std::deque<Action> actions_;
  std::deque<PUMPBOLT> bolts_;
  std::map<uint16_t, ObjectAction> object_actions_;
};

}  // namespace brevon::testing
