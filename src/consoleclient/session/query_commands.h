#ifndef VANTREL_CONSOLECLIENT_SESSION_QUERY_COMMANDS_H_
#define VANTREL_CONSOLECLIENT_SESSION_QUERY_COMMANDS_H_

// Which console command lines only read. When the connection is lost after a command was
// sent, a query is run once more on a new connection; any other command may have changed
// the console already, and sending it again could do the change twice.

#include <string_view>

namespace vantrel::console {

// True for the console's listing commands (every command whose name starts with "ls":
// lssyscfg, lshwres, lshmc, lslparmigr, lslic ...) and for the validation of a move
// (migrlpar -o v). Everything else counts as a change, the stop of a move (migrlpar -o s)
// included.
[[nodiscard]] bool isQueryCommand(std::string_view command);

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_SESSION_QUERY_COMMANDS_H_
