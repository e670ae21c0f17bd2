#include "widgets/thin_scroll_bar.h"

#include "theme/colors.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

namespace kestrova {

void useThinScrollBar(QAbstractScrollArea* area) {
    area->verticalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:vertical { background: transparent; width: 6px; margin: 0; }"
                       "QScrollBar::handle:vertical { background: %1; border-radius: 3px; min-height: 32px; }"
                       "QScrollBar::handle:vertical:hover { background: %2; }"
                       "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                       "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }")
            .arg(styleSheetColor(withAlpha(palette::inputText, 70)),
                 styleSheetColor(withAlpha(palette::inputText, 120))));
}

}  // namespace kestrova
