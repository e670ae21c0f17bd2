#pragma once

#include <QString>
#include <QWidget>

namespace kestrova {

class RemotePicture;

// The player's pass level in a 90 px ring filled to the progress inside the level, the progress
// label under the number. With the paid pass, the pass's level decorator stands behind it,
// 150 px and overflowing the ring (the view is that large, the ring in its middle).
class RankIndicator : public QWidget {
    Q_OBJECT
public:
    RankIndicator(qint64 level, double fraction, QString label, bool hasPaidPass, const QString& decoratorImage,
                  QWidget* parent = nullptr);

    bool showsDecorator() const { return _decorator != nullptr; }
    double fraction() const { return _fraction; }
    const QString& label() const { return _label; }

    static constexpr int kRing = 90;
    static constexpr int kDecorator = 150;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qint64 _level;
    double _fraction;
    QString _label;
    RemotePicture* _decorator = nullptr;
};

}  // namespace kestrova
