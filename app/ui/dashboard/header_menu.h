#pragma once

#include <QPair>
#include <QWidget>

#include <functional>

namespace kestrova {

class StackRouter;

// The header's account menu, a dialog layer with a transparent barrier: a click outside the panel
// closes it; choosing an entry closes it and then runs the entry. The last entry, "SAIR", signs
// out (its action gets an empty path).
class HeaderMenu : public QWidget {
    Q_OBJECT
public:
    using Entry = QPair<QString, QString>;  // label, path
    HeaderMenu(StackRouter& router, QList<Entry> entries, std::function<void(const QString& path)> action,
               QWidget* parent = nullptr);

    // The panel's place for the window's size: a box 370 wide, 66 below the top, its right edge 16
    // beyond the window's, with a dialog's usual inset inside it.
    QRect panelRect() const;
    QWidget* panel() const { return _panel; }
    void choose(const QString& path);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    StackRouter& _router;
    QWidget* _panel = nullptr;
    std::function<void(const QString&)> _action;
};

}  // namespace kestrova
