// Dialog templates: a readable form for the source, and the 16-bit format of RT_DIALOG resources.
//
//     set.Add(RT_DIALOG, "ASKNAME", DialogTemplate{
//         .caption = "Name", .box = {0, 0, 160, 50},
//         .items = {Label("&Name:", {6, 8, 30, 8}), EditField(kName, {40, 6, 114, 12}),
//                   DefaultButton("OK", IDOK, {55, 28, 50, 14})}}.Encode());
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/bytes.h"
#include "platform/controls.h"

inline constexpr uint32_t DS_ABSALIGN = 0x01;
inline constexpr uint32_t DS_SETFONT = 0x40;
inline constexpr uint32_t DS_MODALFRAME = 0x80;

namespace brevon {

/// In dialog units: a quarter of the font's average width, an eighth of its height.
struct DialogPlace {
  int16_t x;
  int16_t y;
  int16_t cx;
  int16_t cy;

  constexpr RECT Rect() const { return RECT::At({x, y}, {cx, cy}); }
};

struct DialogItem {
  std::string class_name;
  std::string text;
  uint16_t id;
  DialogPlace box;
  uint32_t style;
};

struct DialogTemplate {
  /// The classes that a template names by one byte, from 0x80.
  static constexpr std::string_view kPredefinedClasses[] = {"Button",  "Edit",      "Static",
                                                            "ListBox", "ScrollBar", "ComboBox"};
  static constexpr uint8_t kFirstPredefinedClass = 0x80;

  std::string caption;
  DialogPlace box{};
  uint32_t style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  std::string class_name;
  uint16_t point_size = 8;  ///< With DS_SETFONT, like the face.
  std::string face = "Helv";
  std::vector<DialogItem> items;

  Bytes Encode() const {
    ByteWriter out;
    const auto put = [&](DialogPlace b) { out.I16(b.x).I16(b.y).I16(b.cx).I16(b.cy); };
    out.U32(style).U8(items.size());
    put(box);
    out.Text("").Text(class_name).Text(caption);
    if (style & DS_SETFONT) out.U16(point_size).Text(face);
    for (const DialogItem& item : items) {
      put(item.box);
      out.U16(item.id).U32(item.style);
      const auto known = std::ranges::find(kPredefinedClasses, item.class_name);
      if (known == std::end(kPredefinedClasses)) {
        out.Text(item.class_name);
      } else {
        out.U8(kFirstPredefinedClass + (known - kPredefinedClasses));
      }
      out.Text(item.text).U8(0);
    }
    return out.Finish();
  }

  /// Nothing for bytes that are cut short or name a predefined class that does not exist. A text
  /// that is stored as a resource number reads as "#12".
  BRV_VISIBLE static std::optional<DialogTemplate> Decode(ByteView bytes);
};

inline constexpr uint16_t kNoId = 0xFFFF;

/// A visible control of any class.
inline DialogItem Control(std::string class_name, std::string text, uint16_t id, DialogPlace box,
                          uint32_t style = 0) {
  return {std::move(class_name), std::move(text), id, box, style | WS_CHILD | WS_VISIBLE};
}
inline DialogItem Label(std::string text, DialogPlace box, uint16_t id = kNoId,
                        uint32_t style = SS_LEFT) {
  return Control("Static", std::move(text), id, box, style | WS_GROUP);
}
inline DialogItem GroupBox(std::string text, DialogPlace box, uint16_t id = kNoId) {
  return Control("Button", std::move(text), id, box, BS_GROUPBOX | WS_GROUP);
}
inline DialogItem PushButton(std::string text, uint16_t id, DialogPlace box, uint32_t style = 0) {
  return Control("Button", std::move(text), id, box, style | WS_TABSTOP | WS_GROUP);
}
inline DialogItem DefaultButton(std::string text, uint16_t id, DialogPlace box) {
  return PushButton(std::move(text), id, box, BS_DEFPUSHBUTTON);
}
inline DialogItem CheckBox(std::string text, uint16_t id, DialogPlace box) {
  return PushButton(std::move(text), id, box, BS_AUTOCHECKBOX);
}
/// The first of a group has the style WS_GROUP | WS_TABSTOP.
inline DialogItem RadioButton(std::string text, uint16_t id, DialogPlace box, uint32_t style = 0) {
  return Control("Button", std::move(text), id, box, style | BS_AUTORADIOBUTTON);
}
inline DialogItem EditField(uint16_t id, DialogPlace box, uint32_t style = 0) {
  return Control("Edit", "", id, box, style | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP);
}
inline DialogItem ListField(uint16_t id, DialogPlace box, uint32_t style = 0) {
  return Control("ListBox", "", id, box, style | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP);
}
/// The box includes the list.
inline DialogItem ComboField(uint16_t id, DialogPlace box, uint32_t style = CBS_DROPDOWNLIST) {
  return Control("ComboBox", "", id, box, style | WS_VSCROLL | WS_TABSTOP);
}

}  // namespace brevon
