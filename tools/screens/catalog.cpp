#include "catalog.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPixmap>

namespace kestrova::screens {

namespace {
void settle(int ms) {
    QElapsedTimer timer;
    timer.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    } while (timer.elapsed() < ms);
}
}  // namespace

void Renderer::save(const QString& name, QWidget* widget, QSize size, int settleMs) {
    widget->setAttribute(Qt::WA_DontShowOnScreen);
    widget->resize(size);
    widget->show();
    settle(settleMs);
    saveWindow(name, widget);
    delete widget;
}

void Renderer::saveWindow(const QString& name, QWidget* window) {
    const QString path = _outputDir + QLatin1Char('/') + name + QStringLiteral(".png");
    QDir().mkpath(QFileInfo(path).absolutePath());
    window->grab().save(path);
    _saved.append(path);
}

std::vector<Screen> allScreens() {
    std::vector<Screen> screens;
    for (auto group : {&shellScreens, &galleryScreens, &designScreens})
        for (Screen& screen : group())
            screens.push_back(std::move(screen));
    return screens;
}

}  // namespace kestrova::screens
