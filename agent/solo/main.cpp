// The program's entry. While a copy runs it holds its claim on the site, so that a second copy
// finds the first as its previous instance.
#include "agent/solo/solo_agent.h"
#include "platform/file.h"
#include "platform/module.h"

namespace {

const brevon::ModuleDeclaration kModule({.name = "SOLOAGNT"});
constexpr char kClaim[] = "C:\\tmp\\SOLOAGNT.RUN";

/// The running copy, if another holds the claim; `claim` is ours otherwise.
HINSTANCE ClaimSite(brevon::UniqueFile& claim) {
  DosMakeDirectory("C:\\tmp");
  claim.reset(_lopen(kClaim, OF_CREATE | OF_SHARE_EXCLUSIVE));
  return !claim && DosExtendedError() == kDosSharingViolation ? brevon::ThisModule() : nullptr;
}

}  // namespace

int main() {
  return brevon::RunProgram([] {
    brevon::UniqueFile claim;
    const HINSTANCE previous = ClaimSite(claim);
    return WINMAIN(brevon::ThisModule(), previous, "", SW_SHOW) ? EXIT_SUCCESS : EXIT_FAILURE;
  });
}
