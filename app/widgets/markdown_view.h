#pragma once

#include "theme/text_style.h"

#include <QTextBrowser>

class QTextDocument;

namespace kestrova {

// Markdown from the back end, shown as formatted text only: HTML in it is not rendered, nothing it
// names (pictures, style sheets) is fetched, and a link opens in the system browser only when it is
// an absolute http or https address with a host. Long texts, words, lines and tables are cut first
// (core/markdown_caps.h), and it is read into a document not yet shown (see showCappedMarkdown).
class MarkdownView : public QTextBrowser {
    Q_OBJECT
public:
    MarkdownView(const TextStyle& paragraph, const QColor& link, QWidget* parent = nullptr);

    void setMarkdownText(const QString& markdown);

protected:
    QVariant loadResource(int type, const QUrl& name) override;
};

// Shows `markdown` from outside in `view`, within its caps: it is read into `fresh` (the view's
// child, never shown yet) and `fresh` then replaces the view's document, which goes. A shown
// document lays itself out again at every block read into it, many times the cost of reading it
// whole and laying it out once. A document cut short ends with a plain note that says so.
void showCappedMarkdown(QTextEdit& view, QTextDocument* fresh, const QString& markdown);

}  // namespace kestrova
