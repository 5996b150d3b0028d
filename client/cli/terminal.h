// The command line's side of the conversation: UTF-8 outside, the system's code page inside.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "foundation/datetime.h"

namespace brevon::client {

using Row = std::vector<std::string>;

/// On a terminal, aligned columns under `heading`; in a pipe, just the rows with tabs between
/// fields.
void PrintTable(const Row& heading, const std::vector<Row>& rows);
void PrintLine(const std::string& text);

/// Writes over the previous figure, and only on a terminal. 100 ends the line.
void ShowProgress(const char* activity, int percent);

/// Prints the pending error to standard error.
void ReportError();
/// Prints `text` to standard error, and goes on.
void PrintWarning(const std::string& text);

/// From BREVON_PASSWORD, or else typed unseen. Nothing, with the error recorded, when there is no
/// terminal to ask on.
std::optional<std::string> AskPassword(const std::string& user, bool twice = false);

/// "2027-03-08T09:00", or "2027-03-08" for its start. Nothing, with the error recorded, otherwise.
std::optional<OSDATETIME> ParseTime(const std::string& text);
/// Empty for a no-date.
std::string TimeText(const OSDATETIME& time);

}  // namespace brevon::client
