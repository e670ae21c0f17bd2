#pragma once

#include "theme/page_panel_style.h"
#include "widgets/vantor_aura/sliced_corner_container.h"

#include <QString>

class QWidget;

namespace kestrova {

// The panel full dashboard pages draw their content in, with the default outline, titled with the
// page's title; `style` says where it stands and how it is filled (`PagePanelStyle`). `content` is
// taken over; the panel fills `page`, the margin kept by the page's layout (a title that stands out
// above a panel without room for it pushes the panel down rather than into the margin).
SlicedCornerContainer* pagePanel(QWidget* page, const QString& title, QWidget* content,
                                 const PagePanelStyle& style = {});

// The same panel's parameters, margin included, for a page that places and keeps the panel itself
// (one that measures its title band, or changes a field the style does not hold).
SlicedCornerContainer::Params pagePanelParams(const QString& title, QWidget* content, const PagePanelStyle& style = {});

}  // namespace kestrova
