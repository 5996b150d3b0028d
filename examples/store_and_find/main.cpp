// Makes a database of rooms in the site's directory, stores three, and finds one by its name.

#include <cstdio>
#include <cstdlib>

#include "foundation/instance.h"
#include "platform/module.h"
#include "platform/owner.h"
#include "portdb/owners.h"

namespace {

using namespace brevon;

constexpr char kFileName[] = "rooms.db";
// The first tag marks the file and the table when they are created; opening takes the whole list,
// which 0 ends.
constexpr uint32_t kTags[] = {0x524F4F4D, 0};  // Any number that tells our files from others.

enum RoomField { kName = kFirstOwnField, kSeats };
// The name is indexed, being the field that `PrintRoom` searches by.
constexpr DBFIELDDEF kRoomFields[] = {{kName, "Name", kTypeText | kFieldIndexed, 1},
                                      {kSeats, "Seats", kTypeWord, 1}};

// Stops at the first step that fails, and then the record is never committed.
bool AddRoom(DBTABLE rooms, std::string_view name, uint16_t seats) {
  const Record room = CreateRecord(rooms);
  return room && room.Put(kName, name) && room.Put(kSeats, seats) && room.Commit();
}

/// The table and its records reach the file together, or not at all.
bool StoreRooms(DBFILE file) {
  // Held until the function returns. An early return skips `lock.Commit()`. `rooms` is declared
  // later and so is closed before the lock ends.
  FileWriteLock lock(file);
  if (!lock) return false;
  const Table rooms = CreateTable(file, "Rooms", kTags[0], kRoomFields);
  return rooms && AddRoom(rooms.get(), "Attic", 4) && AddRoom(rooms.get(), "Library", 12) &&
         AddRoom(rooms.get(), "Hall", 80) && lock.Commit();
}

bool PrintRoom(DBFILE file, std::string_view name) {
  const Table rooms = OpenTable(file, "Rooms");
  if (!rooms) return false;
  // False is returned for a missing room too, so the caller treats it as a failure.
  const Record room = FindRecord(rooms.get(), kName, name);
  if (!room) return false;
  std::printf("%s seats %d\n", room.GetText(kName).data(), room.Get<uint16_t>(kSeats));
  return true;
}

bool StoreAndFind() {
  if (!DBFILECREATE(nullptr, kFileName, kTags[0], DBACCESS_OWNER, nullptr, nullptr, false))
    return false;
  // Creating the file does not leave it open here, so it is opened separately. The owner closes it
  // on return, before `Run` shuts the database down.
  const DatabaseFile file(DBFILEOPEN(nullptr, kFileName, kTags, nullptr, nullptr, DBACCESS_OWNER));
  return file && StoreRooms(file.get()) && PrintRoom(file.get(), "Library");
}

int Run() {
  const ClientTask task;
  if (!task || !PORTDBINIT()) return EXIT_FAILURE;
  // Runs on both returns below, and before `task` ends, as it was declared after it. The error
  // text is therefore printed while the database is still up.
  const ScopeExit exit(PORTDBEXIT);

  if (StoreAndFind()) return EXIT_SUCCESS;
  std::fprintf(stderr, "Failed: %s\n", OSERRORGETRVERRORSTRING(OSERRORGETERRORVALUE()));
  return EXIT_FAILURE;
}

const ModuleDeclaration kModule({.name = "ROOMS"});

}  // namespace

int main() { return RunProgram(Run); }
