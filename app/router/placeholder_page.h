#pragma once

#include <QWidget>

class QLabel;

namespace kestrova {

// Stands in for a page (a route no area gives one; tests, for a page they do not open) and names it
// in words a player reads ("Loja — em breve"). Nothing of the pages beneath it in its router shows through; what lies behind the
// router does (the window's background, or the dashboard's background and hero).
class PlaceholderPage : public QWidget {
    Q_OBJECT
public:
    // `title` is the page's name for players; without one the page only says it is coming.
    PlaceholderPage(const QString& routeName, const QString& title, QWidget* parent = nullptr);

    QString text() const;
    static QString textFor(const QString& title);

private:
    QLabel* _label;
};

}  // namespace kestrova
