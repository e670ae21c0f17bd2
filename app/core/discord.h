#pragma once

namespace kestrova {

// Opens the support chat server's invite link in the system browser. A link that could not be
// opened is reported (logged and handed to the error reporter), never thrown; gives whether it
// opened.
bool openDiscord();

}  // namespace kestrova
