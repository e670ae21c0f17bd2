#pragma once

#include <QWidget>

#include <memory>

namespace kestrova {

class AppServices;
class WindowEngine;

// Root view of the overlay window, owner of the overlay's services.
class OverlayApp : public QWidget {
    Q_OBJECT
public:
    OverlayApp(WindowEngine& engine, std::unique_ptr<AppServices> services, QWidget* parent = nullptr);
    ~OverlayApp() override;

    AppServices& services() const { return *_services; }

private:
    std::unique_ptr<AppServices> _services;
};

}  // namespace kestrova
