#include "widgets/markdown_view.h"

#include "core/markdown_caps.h"
#include "core/url_launcher.h"
#include "theme/colors.h"
#include "widgets/thin_scroll_bar.h"

#include <QTextCursor>
#include <QTextDocument>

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
    auto* fresh = new QTextDocument(this);
    fresh->setDefaultStyleSheet(document()->defaultStyleSheet());
    showCappedMarkdown(*this, fresh, markdown);
}

void showCappedMarkdown(QTextEdit& view, QTextDocument* fresh, const QString& markdown) {
    const markdown::Capped capped = markdown::cap(markdown);
    fresh->setDefaultFont(view.font());
    fresh->setMarkdown(capped.text, QTextDocument::MarkdownFeatures(int(QTextDocument::MarkdownDialectGitHub) |
                                                                    int(QTextDocument::MarkdownNoHTML)));
    if (capped.cutShort) {
        QTextCursor cursor(fresh);
        cursor.movePosition(QTextCursor::End);
        cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        QTextCharFormat note;
        note.setFontItalic(true);
        cursor.insertText(markdown::kCutNote.toString(), note);
    }
    // The view's own first document goes with the view's setting; one of ours goes here.
    QTextDocument* old = view.document();
    const bool ours = old->parent() == &view;
    view.setDocument(fresh);
    if (ours)
        delete old;
}

QVariant MarkdownView::loadResource(int, const QUrl&) {
    return {};
}

}  // namespace kestrova
