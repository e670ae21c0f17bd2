#pragma once

#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

class QNetworkAccessManager;
class QNetworkReply;

namespace kestrova {

// A picture named by the back end: a bundled asset by its path ("assets/..."), or an https address
// (http only on the loopback address, for the development back end) fetched without credentials.
// Any other name, or a picture that cannot be read, leaves the view empty and counts as failed.
class RemotePicture : public QWidget {
    Q_OBJECT
public:
    enum class State { empty, loading, shown, failed };

    // `height` high, standing centred on the view's lower edge.
    RemotePicture(QString name, int height, bool mirrored = false, QWidget* parent = nullptr);
    // Covering the whole view, centred, cropped to it.
    static RemotePicture* covering(QString name, QWidget* parent);
    ~RemotePicture() override;

    const QPixmap& picture() const { return _picture; }
    State state() const { return _state; }

    // Whether `name` may be fetched: https anywhere, http on the loopback address only.
    static bool isFetchable(const QString& name);

Q_SIGNALS:
    void loaded();
    void failed();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    RemotePicture(QString name, int height, bool mirrored, bool cover, QWidget* parent);
    void show(const QImage& image);
    void fail();

    int _height;
    bool _mirrored;
    bool _cover;
    State _state = State::empty;
    QImage _source;  // kept only when covering: the view's size decides the scale
    QPixmap _picture;
    QNetworkAccessManager* _network = nullptr;
};

}  // namespace kestrova
