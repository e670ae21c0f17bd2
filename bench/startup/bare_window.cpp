// The floor for the start-up benchmark: a bare Qt window of the client's size. It prints
// "first-frame" once its first frame has been painted into a window the user can see, and then
// stays open like the client, until it is ended.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>

namespace {
class BareWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        if (_reported || windowHandle() == nullptr || !windowHandle()->isExposed())
            return;
        _reported = true;
        // After the paint has finished, as the client's probe does.
        QTimer::singleShot(0, qApp, [] {
            std::printf("first-frame {}\n");
            std::fflush(stdout);
        });
    }

private:
    bool _reported = false;
};
}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    BareWindow window;
    window.setWindowTitle(QStringLiteral("bare_window"));
    window.resize(1280, 768);
    window.show();
    return QApplication::exec();
}
