#include "platform/module.h"
#include "common/picture_pool.h"

namespace {
const brevon::ModuleDeclaration kModule({.name = "QWRES2"});
}  // namespace

HINSTANCE RESOURCEGETHANDLE2() { return brevon::ThisModule(); }
