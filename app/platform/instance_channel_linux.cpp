/*
 * Outside Windows the name passes through unchanged and the pipe-owner check always answers false.
 */
#include "platform/instance_channel.h"

namespace kestrova::platform {

std::string userSessionChannelName(const std::string& name) {
    return name;
}

bool pipeServerIsThisUser(std::intptr_t) {
    return false;
}

}  // namespace kestrova::platform
