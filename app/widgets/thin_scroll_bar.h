#pragma once

class QScrollArea;

namespace kestrova {

// Gives a scroll area's vertical bar the app's look: a thin, light handle on no track, no arrows.
void useThinScrollBar(QScrollArea* area);

}  // namespace kestrova
