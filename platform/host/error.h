// The one way the host's services say that something failed: what failed,
// the system's (or a reader's) reason, and the file it is about. A service
// returns it (std::nullopt when all went well); what to do then, going on or
// ending the program, is for its caller, in the end the program's main.
#pragma once

#include <optional>
#include <string>

namespace host {

struct Error {
    std::string what;    // "cannot read the key script keys.txt", as the message says it
    std::string reason;  // "No such file or directory"; empty when `what` says it all
    std::string file;    // the file's name as given; empty when no file is concerned

    // The message: "what: reason", or `what` alone.
    std::string message() const { return reason.empty() ? what : what + ": " + reason; }
};

// What a service that gives nothing else back returns.
using Failure = std::optional<Error>;

}  // namespace host
