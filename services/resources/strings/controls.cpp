/*
 * Supplies the few texts that controls draw themselves.
 */
#include "services/ids/controls.h"

#include "platform/resource.h"

namespace brevon::ids {
namespace {

// The minutes are padded to two digits: 65 minutes read "1h 05m".
constexpr StringResource kStrings[] = {
    {kRangeDuration, "%uh %02um"},
    {kColorStatusFace, "Helv"},
    {kColorStatusLabel, "Colour: "},
};

const ResourceProvider kProvider([](ResourceSet& set) { set.AddStrings(kStrings); });

}  // namespace
}  // namespace brevon::ids
