// Markdown from the back end on the window's thread: the longest time the thread is held at once from
// setting a document in a MarkdownView until it is read (on a worker), laid out and drawn, for the
// worst shapes a back end can send within the length cap (tables of many rows or columns, unmatched code marks, long lists, wide cells,
// one paragraph of many lines), beside the anchor of a plain document of the same length (short
// paragraphs) in the same run, in turns. Each figure is the thread's hold in milliseconds and
// its ratio to the anchor of its round: min / median / max.
//
// Usage: bench_markdown [rounds]   (7 when not given)

#include "bench_pairs.h"
#include "core/markdown_caps.h"
#include "theme/colors.h"
#include "theme/vantor_aura/theme.h"
#include "widgets/markdown_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTextDocument>
#include <QTimer>

#include <cstdio>
#include <functional>

using namespace kestrova;

namespace {

QString table(int columns, int rows, const QString& cell) {
    QString text = QStringLiteral("|") + QStringLiteral(" h |").repeated(columns) + QLatin1Char('\n');
    text += QStringLiteral("|") + QStringLiteral("---|").repeated(columns) + QLatin1Char('\n');
    const QString row = QStringLiteral("|") + (cell + QLatin1Char('|')).repeated(columns) + QLatin1Char('\n');
    text += row.repeated(rows);
    return text.left(markdown::kMaxLength);
}

struct Shape {
    const char* name;
    QString text;
};

// The longest the thread is held at once, in milliseconds, from setting the text until it is read,
// laid out and drawn once: the call itself, then the longest gap between the ticks of a 1 ms timer
// (a tick waits for whatever holds the thread).
double hold(const QString& text) {
    MarkdownView view(vantorAura().bodyMedium, palette::white);
    view.resize(700, 500);
    view.show();
    QApplication::processEvents();
    QEventLoop loop;
    bool drawn = false;
    QObject::connect(&view, &MarkdownView::shown, &loop, [&] {
        (void)view.document()->size();
        (void)view.grab();
        drawn = true;
    });
    QElapsedTimer sinceTick;
    double longest = 0;
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    ticks.setInterval(1);
    QObject::connect(&ticks, &QTimer::timeout, &loop, [&] {
        longest = std::max(longest, double(sinceTick.nsecsElapsed()) / 1e6);
        sinceTick.start();
        // The tick after the drawing has measured it.
        if (drawn)
            loop.quit();
    });
    sinceTick.start();
    view.setMarkdownText(text);
    longest = double(sinceTick.nsecsElapsed()) / 1e6;
    sinceTick.start();
    ticks.start();
    loop.exec();
    return longest;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installTheme(app);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    const QString anchor =
        QStringLiteral("Uma resposta comum, de uma linha curta.\n\n").repeated(2000).left(markdown::kMaxLength);
    const Shape shapes[] = {
        {"one column, 16380 rows", table(1, 16380, QStringLiteral(" a "))},
        {"16 columns, 1900 rows", table(16, 1900, QStringLiteral("b"))},
        {"one column of wide cells",
         table(1, 200, QString(150, QLatin1Char('w')) + QLatin1Char(' ') + QString(150, QLatin1Char('w')))},
        {"10.5 KB of unmatched code marks", QStringLiteral("` x `` y ").repeated(10500 / 9)},
        {"64 KiB of code marks", QStringLiteral("` `` ").repeated(markdown::kMaxLength / 5)},
        {"8000 list items", QStringLiteral("- x\n").repeated(8000)},
        {"nested lists", QStringLiteral("- x\n  - y\n").repeated(3000)},
        {"one paragraph of 16000 lines", QStringLiteral("x\n").repeated(16000)},
        {"16000 quoted lines", QStringLiteral("> x\n").repeated(16000)},
        {"emphasis and brackets", QStringLiteral("*a _b [c ").repeated(7000)},
        {"six lines of 3000 rows ended by CR",
         QStringLiteral("| a |\n|---|\n") + QStringList(6, QStringLiteral("x\r").repeated(3000)).join(QLatin1Char('\n'))},
        {"30000 paragraph separators", (QStringLiteral("p\u2029").repeated(3000) + QStringLiteral("\n\n")).repeated(10)},
    };
    std::printf("Markdown on the window's thread: longest ms held at once, and the ratio to a plain document of the "
                "same length\n");
    for (const Shape& shape : shapes) {
        std::vector<double> held;
        const std::vector<double> ratios = bench::pairedRatios(
            rounds, [&] { return hold(anchor); },
            [&] {
                const double ms = hold(shape.text);
                held.push_back(ms);
                return ms;
            });
        std::printf("%s (%lld characters in, %lld set)\n", shape.name, qlonglong(shape.text.size()),
                    qlonglong(markdown::capped(shape.text).size()));
        bench::printSpread("held", bench::spreadOf(held), "ms");
        bench::printSpread("against the plain document", bench::spreadOf(ratios), "x");
    }
    return 0;
}
