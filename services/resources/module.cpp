/*
 * Declares the module QWRES and gives callers its own handle.
 */
#include "services/resources.h"

namespace {
const brevon::ModuleDeclaration kModule({.name = "QWRES"});
}  // namespace

HINSTANCE RESOURCEGETHANDLE() { return brevon::ThisModule(); }
