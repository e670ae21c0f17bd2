#pragma once

#include <QByteArray>
#include <QString>

#include <qcoro6/qcoro/qcorotask.h>

#include <stdexcept>

namespace kestrova {

class GsiConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes the file that makes Counter-Strike 2 post its game state to this machine's loopback
// server.
class CS2GsiInjector {
public:
    static constexpr const char* kFileName = "gamestate_integration_kestrova.cfg";

    // The file's bytes for a port and token.
    static QByteArray configText(int port, const QString& token);

    // Replaces the file in `folder`, which must exist, at once: the game never reads half a file,
    // and a link at the file's name is replaced, never followed. Throws GsiConfigError saying what
    // failed.
    static QCoro::Task<> injectConfig(const QString& folder, int port, const QString& token);
};

}  // namespace kestrova
