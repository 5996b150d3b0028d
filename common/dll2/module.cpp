#include "platform/module.h"

namespace {
const brevon::ModuleDeclaration kModule({.name = "QWDLL2"});
}  // namespace
