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
// Any other name, or a picture that cannot be read, leaves the view empty.
class RemotePicture : public QWidget {
    Q_OBJECT
public:
    RemotePicture(QString name, int height, bool mirrored = false, QWidget* parent = nullptr);
    ~RemotePicture() override;

    const QPixmap& picture() const { return _picture; }

    // Whether `name` may be fetched: https anywhere, http on the loopback address only.
    static bool isFetchable(const QString& name);

Q_SIGNALS:
    void loaded();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void show(const QImage& image);

    int _height;
    bool _mirrored;
    QPixmap _picture;
    QNetworkAccessManager* _network = nullptr;
};

}  // namespace kestrova
