#include "platform/module.h"

namespace {
const brevon::ModuleDeclaration kModule({.name = "QWGADGET"});
}  // namespace
