#pragma once

#include <QLabel>
#include <QString>

#include <functional>

namespace kestrova {

// A label (a plain text or a picture) that acts on a left click released inside it. `what` names
// the click in the log when `onClick` throws.
class ClickableLabel : public QLabel {
    Q_OBJECT
public:
    struct Params {
        QString what;
        std::function<void()> onClick;
        bool pointingHand = true;
    };

    explicit ClickableLabel(Params params, QWidget* parent = nullptr);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Params _params;
};

}  // namespace kestrova
