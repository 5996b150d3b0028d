// The directory's optional features, and the calls that it hands to its library of dialogs.
#include "services/directory.h"
#include "services/support.h"

namespace {

using brevon::services::BindLate;

constexpr char kDialogLibrary[] = "QWDIRUI.DLL";

bool IsOn(const char* key, bool fallback) {
  return brevon::services::NumberSetting(brevon::directory::kSettings, key, fallback) != 0;
}

}  // namespace

BOOL DIRQUERYFEATURE(uint16_t feature) {
  switch (feature) {
    case kDirPickerMode:
      return IsOn("PickerMode", false);
    case kDirDataMail:
      return IsOn("DataMail", true);
    case kDirNamePicker:
      return IsOn("NamePicker", true) && brevon::services::KeepLibrary(kDialogLibrary);
    default:
      return false;
  }
}

HDIRPICKER DIRCREATENAMEPICKER(HDIRCONTEXT context, HWND dialog, DIRNAMESPROC callback,
                               BOOL several, const RECT* place) {
  const auto create = BindLate<decltype(&DIRCREATENAMEPICKER)>(kDialogLibrary, __func__);
  return create ? create(context, dialog, callback, several, place) : nullptr;
}

HDIRPICKER DIRDESTROYNAMEPICKER(HDIRPICKER picker) {
  if (!picker) return nullptr;
  const auto destroy = BindLate<decltype(&DIRDESTROYNAMEPICKER)>(kDialogLibrary, __func__);
  return destroy ? destroy(picker) : nullptr;
}

BOOL DIRATTACHNAMECOMPLETION(HWND edit, HDIRCONTEXT context, uint16_t form) {
  const auto attach = BindLate<decltype(&DIRATTACHNAMECOMPLETION)>(kDialogLibrary, __func__);
  return attach && attach(edit, context, form);
}

DIRRESULT DIRCHOOSENAME(HWND owner, HDIRCONTEXT context, uint16_t flags, const char* name,
                        void* part_a, void* part_b, char* canonical, uint16_t* size,
                        uint32_t reserved) {
  const auto choose = BindLate<decltype(&DIRCHOOSENAME)>(kDialogLibrary, __func__);
  if (!choose) return kDirFailed;
  return choose(owner, context, flags, name, part_a, part_b, canonical, size, reserved);
}
