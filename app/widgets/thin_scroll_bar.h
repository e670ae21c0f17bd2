#pragma once

class QAbstractScrollArea;

namespace kestrova {

// Gives a scroll area's vertical bar the app's look: a thin, light handle on no track, no arrows.
void useThinScrollBar(QAbstractScrollArea* area);

}  // namespace kestrova
