#pragma once

#include <QString>
#include <QWidget>

namespace kestrova {

class StackRouter;
class StandardIconButton;

// The 102 px app bar of the older screens: a back arrow in a 100 px slot that pops the current
// page when there is one beneath it, and the title after it. The bar has no colour of its own:
// the page's background shows through.
class CustomAppBar : public QWidget {
    Q_OBJECT
public:
    // The back arrow pops `router`; without one it does nothing.
    explicit CustomAppBar(QString title, StackRouter* router = nullptr, QWidget* parent = nullptr);

    static constexpr int kHeight = 102;
    static constexpr int kLeadingWidth = 100;

    StandardIconButton* backButton() const { return _back; }
    QWidget* titleLabel() const { return _title; }

    QSize sizeHint() const override;

private:
    StandardIconButton* _back;
    QWidget* _title;
};

}  // namespace kestrova
