#pragma once

#include "theme/colors.h"

#include <QColor>
#include <QList>
#include <QMargins>
#include <QPointer>
#include <QSizeF>
#include <QWidget>

#include <functional>

namespace kestrova {

class StandardIconButton;

// The standard dialog frame, made to be shown as a dialog layer of the router: it covers its
// parent with the modal barrier and centres the dialog on it. The frame is the dialog outline
// (cut corners, mint line) around a column of the title, the content and, when there are any,
// the actions 32 px below the content. The close mark, when shown, stands in a band of its own
// across the frame's top: the rows start below it, so a title never meets it. A dialog that a press
// beside its frame closes also closes with Escape (`onOutside`); any other closes only by its own
// controls.
class DefaultAlertDialog : public QWidget {
    Q_OBJECT
public:
    struct Params {
        QSizeF size;                    // only the width is used: the frame's width
        std::function<void()> onClose;  // run by the close mark; none: it does what `onOutside` does
        // Run, once the event is over, by a press beside the frame and by Escape; none: neither
        // closes the dialog.
        std::function<void()> onOutside;
        bool showCloseButton = false;
        QList<QWidget*> actions;        // in their order, under the content
        QWidget* title = nullptr;       // first row
        QWidget* content = nullptr;     // second row
        QWidget* background = nullptr;  // beneath the frame, which then is not filled
        QMargins padding;               // between the frame's outline and its rows
    };

    explicit DefaultAlertDialog(Params params, QWidget* parent = nullptr);

    static constexpr QColor kBarrierColor = palette::barrier;
    static constexpr QColor kDialogColor = palette::headerBar;
    static constexpr QColor kFrameFill = palette::dialogFill;
    static constexpr QColor kFrameSide = palette::mint;
    static constexpr int kActionsGap = 32;
    static constexpr int kCloseButtonInset = 16;  // from the frame's top, and from the padding's left
    // Where the rows start below the frame's top when the close mark shows: under its glyph, 8 px on.
    static constexpr int kCloseBand = 60;
    // The room the dialog keeps from the edges of what it covers.
    static constexpr QMargins kInsets = QMargins(40, 24, 40, 24);

    // The dialog's box (its surface, holding the background and the frame) within this view.
    QWidget* surface() const { return _surface; }
    QWidget* frame() const { return _frame; }
    QWidget* rows() const { return _rows; }
    StandardIconButton* closeButton() const { return _closeButton; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void arrange();
    void closeFromOutside();
    QSize surfaceSizeFor(const QSize& available) const;

    Params _params;
    QWidget* _surface;
    QWidget* _frame;
    QWidget* _rows;
    QPointer<QWidget> _background;
    StandardIconButton* _closeButton = nullptr;
};

}  // namespace kestrova
