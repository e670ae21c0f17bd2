#pragma once

namespace kestrova {

class WindowManager;

// Push notifications of the signed-in user's topic, shown as toasts. One per process, made at
// first use; the lobby starts the listening once it knows the account.
class NtfyService {
public:
    static NtfyService& instance();
    void init(WindowManager& window);
};

}  // namespace kestrova
