/*
 * Resolves a name once, on construction, and keeps the two-part reference that the directory
 * returns, with which attributes are read later. The parts get their sizes from the session, and
 * both calls use its directory context, so that context must be open for the lookup and for each
 * read.
 */
#include "agent/engine/directory_entry.h"

#include "agent/engine/context.h"

namespace brevon::agent {

DirectoryEntry::DirectoryEntry(const std::string& name, uint16_t flags)
    : name_(name),
      part_a_(TheAgent().session.reference_size_a),
      part_b_(TheAgent().session.reference_size_b) {
  char canonical[kTextSize] = {};
  uint16_t size = sizeof canonical;
  result_ = DIRLOOKUPNAME(TheAgent().session.directory.get(), flags, name.c_str(), part_a_.data(),
                          part_b_.data(), canonical, &size);
  if (result_ == kDirBufferTooSmall) {
    // A failed result promises a recorded error, so one is recorded here before the result is
    // changed.
    Fail(RV_Failure);
    result_ = kDirFailed;
  }
  if (found()) name_ = canonical;
}

DIRRESULT DirectoryEntry::Read(DIRATTRIBUTE attribute, std::string& value) const {
  char text[kTextSize] = {};
  const DIRRESULT result = DIRGETATTRIBUTE(TheAgent().session.directory.get(), part_a_.data(),
                                           part_b_.data(), attribute, text, sizeof text, nullptr);
  if (result == kDirOk) value = text;
  return result;
}

}  // namespace brevon::agent
