// Headings: counted, and one for each pair of value and text.
#include "common/dll2/pump/state.h"
#include "platform/text.h"

using namespace brevon;
using namespace brevon::pump;

PUMPHEADING PUMPADDHEADING(HWND window, intptr_t value, const char* text) {
  const Call pump(window);
  if (!pump) return nullptr;
  auto& [name, heading] =
      *pump->headings.try_emplace({value, std::string(TextOrEmpty(text))}).first;
  heading.name = &name;
  ++heading.uses;
  pump->heading_handles.insert(&heading);
  return &heading;
}

// A heading that has gone, or is another pump's, is never followed.

BOOL PUMPREMOVEHEADING(HWND window, PUMPHEADING heading) {
  const Call pump(window);
  if (!pump) return false;
  if (!pump->heading_handles.contains(heading) || --heading->uses > 0) return true;
  pump->heading_handles.erase(heading);
  pump->headings.erase(Heading::Name(*heading->name));
  return true;
}

BOOL PUMPGETHEADINGINFO(HWND window, PUMPHEADING heading, intptr_t* value, const char** text) {
  const Call pump(window);
  if (!pump) return false;
  if (!pump->heading_handles.contains(heading)) return Fail(RV_Warning);
  if (value) *value = heading->name->first;
  if (text) *text = heading->name->second.c_str();
  return true;
}
