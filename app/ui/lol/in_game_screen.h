#pragma once

#include "game/calculator.h"

#include <QWidget>

#include <optional>

class QLabel;
class QTimer;
class QVBoxLayout;

namespace kestrova {

class AppServices;
class InGameState;

// The live-match page of developer mode: reads the game client once a second and lists every
// term of the player's score, or says that no match runs. A tick that comes while a read is still
// under way is skipped, so an older reply never overwrites a newer one. A view over its InGameState.
class InGameScreen : public QWidget {
    Q_OBJECT
public:
    explicit InGameScreen(AppServices& services, QWidget* parent = nullptr);
    ~InGameScreen() override;

    InGameState& state() const { return *_state; }
    bool inGame() const;
    bool isReading() const;
    const std::optional<Calculator>& calculator() const;
    // The value shown in a row, by its label ("Total"); none when the row is not shown.
    std::optional<QString> rowValue(const QString& label) const;
    QTimer* readTimer() const;

    // One read, as a tick runs it; false when one is still under way.
    bool check();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();

    InGameState* _state;
    QWidget* _panel;
    QVBoxLayout* _column;
};

}  // namespace kestrova
