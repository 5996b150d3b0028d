// The mail library's entries, as the agent binds them.
#pragma once

#include "services/vim.h"

namespace brevon::agent {

/// All are null while no library is bound; the last three may be null with one.
struct VimCalls {
  decltype(&VIMINITIALIZE) initialize;
  decltype(&VIMQUERYCAPABILITY) query_capability;
  decltype(&VIMGETDEFAULTS) get_defaults;
  decltype(&VIMOPENSESSION) open_session;
  decltype(&VIMCLOSESESSION) close_session;
  decltype(&VIMTERMINATE) terminate;
  decltype(&VIMSTATUSTEXT) status_text;
  decltype(&VIMCREATEMESSAGE) create_message;
  decltype(&VIMSETHEADER) set_header;
  decltype(&VIMADDRECIPIENT) add_recipient;
  decltype(&VIMADDITEM) add_item;
  decltype(&VIMSUBMITMESSAGE) submit_message;
  decltype(&VIMENDMESSAGE) end_message;
  decltype(&VIMOPENCONTAINER) open_container;
  decltype(&VIMLISTMESSAGES) list_messages;
  decltype(&VIMREMOVEMESSAGE) remove_message;
  decltype(&VIMCLOSECONTAINER) close_container;
  decltype(&VIMOPENMESSAGE) open_message;
  decltype(&VIMREADHEADERS) read_headers;
  decltype(&VIMLISTITEMS) list_items;
  decltype(&VIMSAVEITEM) save_item;
  decltype(&VIMOPENGATEWAYSESSION) open_gateway_session;
  decltype(&VIMFILEMESSAGE) file_message;
  decltype(&VIMREMOVEFROMFOLDER) remove_from_folder;
};

}  // namespace brevon::agent
