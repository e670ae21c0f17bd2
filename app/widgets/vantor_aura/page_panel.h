#pragma once

#include <QString>

class QWidget;

namespace kestrova {

class SlicedCornerContainer;

// The panel full dashboard pages draw their content in: the default outline, 40 px from the page's
// sides and bottom and 128 px from its top, on the pages' dark fill, titled with the page's title.
// `content` is taken over; the panel fills `page`.
SlicedCornerContainer* pagePanel(QWidget* page, const QString& title, QWidget* content);

}  // namespace kestrova
