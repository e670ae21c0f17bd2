// The floor for the start-up benchmark: a bare Qt window of the client's size that exits after its
// first painted frame.
#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace {
class BareWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        if (!_painted) {
            _painted = true;
            QTimer::singleShot(0, qApp, &QApplication::quit);
        }
    }

private:
    bool _painted = false;
};
}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    BareWindow window;
    window.resize(1280, 768);
    window.show();
    return QApplication::exec();
}
