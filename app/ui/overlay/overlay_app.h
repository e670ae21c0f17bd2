#pragma once

#include <QWidget>

namespace kestrova {

class WindowEngine;

// Root view of the overlay window.
class OverlayApp : public QWidget {
    Q_OBJECT
public:
    explicit OverlayApp(WindowEngine& engine, QWidget* parent = nullptr);
};

}  // namespace kestrova
