#pragma once

#include <QWidget>

namespace kestrova {

// The program's main window. Its content and later options belong to the app; closing it for good
// ends the event loop with exit code 0. Other windows closing never do.
class HostWindow : public QWidget {
    Q_OBJECT
public:
    HostWindow();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;
};

}  // namespace kestrova
