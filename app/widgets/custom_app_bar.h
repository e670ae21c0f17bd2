#pragma once

#include <QString>
#include <QWidget>

#include <functional>

namespace kestrova {

class StandardIconButton;

// The 102 px app bar of the older screens: a back arrow in a 100 px slot (a page's is `popOf` its
// router), and the title after it. The bar has no colour of its own:
// the page's background shows through.
class CustomAppBar : public QWidget {
    Q_OBJECT
public:
    // The back arrow runs `onBack`; without one it does nothing.
    explicit CustomAppBar(QString title, std::function<void()> onBack = {}, QWidget* parent = nullptr);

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
