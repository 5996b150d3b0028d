/*
 * Supplies the one message for a window that could not be drawn.
 */
#include "services/ids/pump.h"

#include "platform/resource.h"

namespace brevon::ids {
namespace {

constexpr StringResource kStrings[] = {{kPaintFailed, "The window could not be drawn"}};

const ResourceProvider kProvider([](ResourceSet& set) { set.AddStrings(kStrings); });

}  // namespace
}  // namespace brevon::ids
