#pragma once

#include "core/api/loadable.h"
#include "game/calculator.h"
#include "models/lol_game_data.h"
#include "repo/league_client_api_repo.h"

#include <QWidget>

#include <chrono>
#include <optional>

class QLabel;
class QTimer;
class QVBoxLayout;

namespace kestrova {

class AppServices;

// The live-match page of developer mode: reads the game client once a second and lists every
// term of the player's score, or says that no match runs. A tick that comes while a read is still
// under way is skipped, so an older reply never overwrites a newer one.
class InGameScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kReadInterval{1000};

    explicit InGameScreen(AppServices& services, QWidget* parent = nullptr);
    ~InGameScreen() override;

    bool inGame() const { return _inGame; }
    bool isReading() const { return _read.isLoading(); }
    const std::optional<Calculator>& calculator() const { return _calculator; }
    // The value shown in a row, by its label ("Total"); none when the row is not shown.
    std::optional<QString> rowValue(const QString& label) const;
    QTimer* readTimer() const { return _timer; }

    // One read, as a tick runs it; false when one is still under way.
    bool check();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QCoro::Task<> read();
    void rebuild();

    LeagueClientApiRepository _repository;
    QTimer* _timer;
    bool _inGame = false;
    Loadable<LOLGameData> _read;
    std::optional<LOLGameData> _document;
    std::optional<Calculator> _calculator;
    QWidget* _panel;
    QVBoxLayout* _column;
};

}  // namespace kestrova
