// The agent's own mail, and its two ways out.
#pragma once

#include <string>

#include "platform/text_list.h"

namespace brevon::agent {

/// What is empty is left out.
struct OutgoingMail {
  std::string sender;
  TextList recipients;
  std::string subject;
  std::string body;
  std::string data;
  std::string data_name;
  TextList files;
  TextList aliases;  ///< One for each file.
};

/// Hands the mail to the transport. False, with the error recorded, when it is refused.
bool SendThroughTransport(const OutgoingMail& mail);

/// Sends through the mail library, into the recipients' `folder` if one is named. When the mail
/// system turns out to take no mail this way, it fails without an error and clears
/// `MailSystem::send_through_vim`.
bool AGENTBUILDVIMMAIL(const OutgoingMail& mail, const std::string& folder);

}  // namespace brevon::agent
