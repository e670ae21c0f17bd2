#pragma once

#include "ui/battle/battle_feeds.h"

#include <QObject>

#include <memory>

class QSocketNotifier;

namespace kestrova {

class WindowEngine;

// Steers the client for the benchmarks, one command per line on standard input, so that a bench
// can put it on a page and then leave it alone while it measures. Each command answers one line,
// "driver ok <command>" or "driver failed <command>: <why>", once it is done. Built only into the
// benchmarks' copy of the program, never into the one users get.
//   home                         closes every dialog layer and shows the lobby
//   open <path>                  navigates the window's router to the path
//   scroll-row <class> <row>     scrolls the top page so that row <row> (from 1) of its widgets
//                                of that class starts just below the header
//   result <public id>           opens a battle's result dialog as the battle history does
//   gsi <port> <token>           starts a game-state server on the port, made as a battle makes
//                                one, whose frames leave through the window's real-time link
//   close | show                 the window's close button (to the tray) and the tray's "open"
// and, as a player would, on what the window shows (a widget's text: a button's or a label's, or
// the name a drawn control gives itself):
//   click <text>                 a press and release at the middle of the topmost visible widget
//                                showing exactly <text> (scrolled into sight first); waits up to
//                                10 s for it to show uncovered; fails when it is disabled;
//                                "#name" names a control that shows only a glyph by its object name
//   key <name>                   a key of Qt's names without "Key_" (Escape, Return) pressed in
//                                the active window
//   type <hint>|<text>           focuses the visible field whose placeholder is <hint>, empties it
//                                and types <text> key by key
//   wait <seconds> <text>        answers once a visible widget shows a text that holds <text> (a
//                                document's text too);
//                                fails after <seconds>, naming the texts in sight
//   page                         answers "driver ok page <path>" with the router's current path
//   quit                         the tray menu's "Sair"
class BenchDriver : public QObject {
    Q_OBJECT
public:
    // Once the engine's start-up is done; reads standard input from then on.
    static void start(WindowEngine& engine);
    ~BenchDriver() override;

private:
    explicit BenchDriver(WindowEngine& engine);
    void readCommands();
    void run(const QString& line);
    void answer(const QString& command, const QString& failure = {});
    void waitForText(const QString& text, qint64 deadlineMs);
    void clickWhenInSight(const QString& text, qint64 deadlineMs);

    WindowEngine& _engine;
    QSocketNotifier* _input;
    QByteArray _pending;
    std::unique_ptr<BattleFeeds::Cs2Server> _gsi;
};

}  // namespace kestrova
