#include "widgets/link_notice.h"

#include "theme/colors.h"
#include "theme/fonts.h"
#include "theme/text_style.h"
#include "widgets/text_label.h"

namespace kestrova {

namespace {

constexpr QMargins kPadding(16, 6, 16, 6);

TextStyle noticeText(QColor colour) {
    return TextStyle{font_families::proximaNova, 14, 600, colour};
}

}  // namespace

LinkNotice::LinkNotice(QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("linkNotice"));
    setAutoFillBackground(true);
    setContentsMargins(kPadding);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    applyTextStyle(this, noticeText(palette::white), {.alignment = Qt::AlignCenter});
    hide();
}

QString LinkNotice::textOf(LinkWatch::Link link) {
    switch (link) {
        case LinkWatch::Link::up:
            return QString();
        case LinkWatch::Link::lost:
            return QStringLiteral("Sem conexão com o servidor. Reconectando...");
        case LinkWatch::Link::back:
            return QStringLiteral("Conexão com o servidor restabelecida.");
    }
    return QString();
}

void LinkNotice::setLink(LinkWatch::Link link) {
    const QString text = textOf(link);
    if (!text.isEmpty()) {
        const bool lost = link == LinkWatch::Link::lost;
        setText(text);
        applyTextStyle(this, noticeText(lost ? feedback_colors::warningText : palette::white),
                       {.alignment = Qt::AlignCenter});
        QPalette fill = palette();
        fill.setColor(QPalette::Window, lost ? feedback_colors::warning : feedback_colors::success);
        setPalette(fill);
        adjustSize();
    }
    setVisible(!text.isEmpty());
}

void LinkNotice::follow(LinkWatch& watch) {
    connect(&watch, &LinkWatch::changed, this, [this, &watch] { setLink(watch.link()); });
    setLink(watch.link());
}

}  // namespace kestrova
