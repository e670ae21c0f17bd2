#pragma once

#include "core/services/link_watch.h"

#include <QLabel>

namespace kestrova {

// The line that tells a lost real-time link while it reconnects, and its return for a moment;
// hidden while the link is up. The page places it where the player looks.
class LinkNotice : public QLabel {
    Q_OBJECT
public:
    explicit LinkNotice(QWidget* parent = nullptr);

    void setLink(LinkWatch::Link link);
    // Follows `watch` from now on.
    void follow(LinkWatch& watch);

    static QString textOf(LinkWatch::Link link);
};

}  // namespace kestrova
