/*
 * Shows a field mapper with both lists filled and five pairs of fields already joined.
 */
#include "controls/field_mapper.h"
#include "examples/gallery/exhibit.h"
#include "platform/controls.h"

namespace brevon::gallery {
namespace {

void AddItems(HWND list, std::initializer_list<const char*> items) {
  for (const char* item : items) SendMessage(list, LB_ADDSTRING, 0, ToParam(item));
}

void Create(Panel& panel) {
  const HWND mapper = panel.Add(kFieldMapperClass, {0, 0, 260, 96}, FMS_ONESOURCE);
  // The mapper owns its two lists and hands out their windows. They are filled first, because the
  // mappings below name items by position.
  AddItems(HWND(SendMessage(mapper, FMM_GETLEFTLIST)),
           {"Name", "Phone", "Street", "Town", "Notes", "Birthday"});
  AddItems(HWND(SendMessage(mapper, FMM_GETRIGHTLIST)),
           {"First name", "Town", "Telephone", "Address", "Remarks", "Company"});
  // Positions count from 0, left in the low word: {1, 2} joins "Phone" to "Telephone". "Birthday"
  // and "Company" stay without a partner.
  for (const auto& [left, right] : {std::pair(0, 0), {1, 2}, {2, 3}, {3, 1}, {4, 4}})
    SendMessage(mapper, FMM_SETMAPPING, 1, MAKELONG(left, right));
}

const Exhibit kExhibit({"FieldMapper", {260, 96}, Create});

}  // namespace
}  // namespace brevon::gallery
