// The scheduling session.
#pragma once

#include <string>

#include "portdb/owners.h"
#include "sched/engine/send/held_mail.h"
#include "sched/session.h"
#include "services/transport.h"

namespace brevon::sched {

/// Whatever a session does not use is null; one that only names two tables is valid too.
struct Session {
  HXPORT transport;
  DBFILE file = nullptr;
  DBTABLE originators = nullptr;
  DBTABLE attendees = nullptr;
  DBTABLE repeats = nullptr;

  std::string user_name;  ///< Whose file this is.
  /// Who is logged on to the transport: the user, or an agent that acts for them.
  std::string transport_user;
  std::string creator_name;
  uint16_t creator_number = 0;

  /// Made by `SCHEDSTART`. Otherwise the three owners below hold the tables.
  bool caller_owns_tables = false;
  brevon::Table owned_originators;
  brevon::Table owned_attendees;
  brevon::Table owned_repeats;

  brevon::Record options;
  ForwardingSession forwarding;  ///< Held while the session stores and forwards.
  HeldMails held;                ///< See sched/mail_hold.h.
};

}  // namespace brevon::sched
