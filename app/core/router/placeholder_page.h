#pragma once

#include <QWidget>

namespace kestrova {

// Stands in for a page that is not built yet: shows its route name.
class PlaceholderPage : public QWidget {
    Q_OBJECT
public:
    explicit PlaceholderPage(const QString& routeName, QWidget* parent = nullptr);
};

}  // namespace kestrova
