// Finding the agent's mail file, in a mail system that keeps it on a server.
#pragma once

#include <string>
#include <string_view>

namespace brevon::agent {

/// Parts the server from the file in "SERVER!!FILE".
inline constexpr std::string_view kServerSeparator = "!!";

/// "CN=Host/O=Unit" is "Host/Unit"; a name without "=" stays. The result is cut to fit `kTextSize`.
std::string AGENTABBREVIATENAME(std::string_view name);

/// Sets the mail file from the agent's entry in the directory: "SERVER!!FILE", or for an add-in on
/// that very server "FILE". The agent's name becomes canonical, and the user's abbreviated.
bool AGENTFINDMAILFILE();

/// The mail file whose mailbox the open session serves: the one named for it, without its server,
/// else the user's own. Empty, with the error recorded, when the directory cannot tell.
std::string ServedMailFile();

}  // namespace brevon::agent
