#include "widgets/markdown_view.h"

#include "core/markdown_caps.h"
#include "core/url_launcher.h"
#include "theme/colors.h"
#include "widgets/thin_scroll_bar.h"

namespace kestrova {

MarkdownView::MarkdownView(const TextStyle& paragraph, const QColor& link, QWidget* parent) : QTextBrowser(parent) {
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    useThinScrollBar(this);
    setFont(paragraph.font());
    QPalette colours = palette();
    colours.setColor(QPalette::Text, paragraph.resolvedColor(palette::white));
    colours.setColor(QPalette::Base, palette::transparent);
    colours.setColor(QPalette::Link, link);
    setPalette(colours);
    viewport()->setAutoFillBackground(false);
    // The document draws links in its own colour unless told.
    document()->setDefaultStyleSheet(QStringLiteral("a { color: %1; }").arg(link.name()));
    connect(this, &QTextBrowser::anchorClicked, this, [](const QUrl& url) { url_launcher::launch(url); });
}

void MarkdownView::setMarkdownText(const QString& markdown) {
    document()->setMarkdown(markdown::capped(markdown),
                            QTextDocument::MarkdownFeatures(int(QTextDocument::MarkdownDialectGitHub) |
                                                            int(QTextDocument::MarkdownNoHTML)));
}

QVariant MarkdownView::loadResource(int, const QUrl&) {
    return {};
}

}  // namespace kestrova
