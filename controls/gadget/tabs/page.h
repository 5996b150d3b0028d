// What a tab does to the controls of its dialog when it is selected and left.
#pragma once

#include <optional>
#include <vector>

#include "platform/dialog_template.h"
#include "platform/resource.h"

namespace brevon::gadget {

class Page {
 public:
  /// Creates, hidden, those controls of a template that the dialog lacks. Nothing, with the error
  /// recorded, on failure; controls that were made by then stay.
  static std::optional<Page> FromTemplate(HWND tabs, HINSTANCE module, ResourceId name);

  /// `ids` ends in 0.
  static Page Including(HWND tabs, const uint16_t* ids);
  static Page Excluding(HWND tabs, const uint16_t* ids);

  bool is_inclusion() const { return kind_ == kInclusion; }

  void Enter() const;
  /// Controls that `next` shows too are left alone.
  void Leave(const Page* next) const;

 private:
  enum Kind { kTemplate, kInclusion, kExclusion };

  Page(HWND tabs, Kind kind, const uint16_t* ids);

  HWND Dialog() const { return GetParent(tabs_); }
  RECT RectOf(const DialogItem& item) const;
  void LayOutTemplate() const;

  HWND tabs_;
  Kind kind_;
  std::vector<uint16_t> ids_;
  std::vector<DialogItem> items_;
};

}  // namespace brevon::gadget
