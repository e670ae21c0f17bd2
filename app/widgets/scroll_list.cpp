/*
 * Helpers for scroll areas that let the page background show through, and for emptying a layout
 * whose widgets may still be handling an event.
 */
#include "widgets/scroll_list.h"

#include "widgets/thin_scroll_bar.h"

#include <QLayout>
#include <QScrollArea>
#include <QWidget>

namespace kestrova {

QScrollArea* transparentScrollArea() {
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    useThinScrollBar(area);
    area->setAttribute(Qt::WA_TranslucentBackground);
    area->viewport()->setAutoFillBackground(false);
    return area;
}

void setTransparentWidget(QScrollArea* area, QWidget* content) {
    area->setWidget(content);
    content->setAutoFillBackground(false);
}

void clearLayout(QLayout* layout, int keep) {
    // Items come off the front, so the last `keep` remain: with 4 items and keep 1, three are
    // taken.
    while (layout->count() > keep) {
        QLayoutItem* item = layout->takeAt(0);
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        // A nested layout is emptied fully (keep 0) before its item is deleted.
        if (QLayout* inner = item->layout())
            clearLayout(inner);
        delete item;
    }
}

}  // namespace kestrova
